#include "platform/kit_html.h"

#include "platform/http_fetch.h"
#include "platform/kit_units.h"
#include "platform/settings.h"
#include "platform/threads.h"

#include <QStringDecoder>

namespace platform::kit {

KitHtml::KitHtml(KitWindow* window, ControlTemplate spec, QWidget* parent)
    : QTextBrowser(parent), KitControl(window, std::move(spec)) {
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet("QTextBrowser { background: transparent; color: #C9C4DA; }");
    Load(Setting("StatisticsPageUrl"));
}

void KitHtml::Load(const Text& url) {
    if (url.empty())
        return;
    // The fetch must not hold up the window; the result comes back by handle, as the viewer may be
    // gone by then.
    int handle = Handle();
    StartThread([handle, url] {
        Bytes page = HttpReadFile(url);
        RunOnUiThread([handle, &page] {
            if (auto* viewer = dynamic_cast<KitHtml*>(ControlByHandle(handle)))
                viewer->ShowPage(page);
        });
    });
}

void KitHtml::ShowPage(const Bytes& page) {
    QByteArray bytes(page.data(), static_cast<qsizetype>(page.size()));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    setHtml(decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes));
}

QVariant KitHtml::loadResource(int, const QUrl&) {
    // Pictures and style sheets would be read from wherever the page points, local files included.
    return {};
}

} // namespace platform::kit
