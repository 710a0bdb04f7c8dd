#pragma once

// HtmlViewer: shows the page at the StatisticsPageUrl setting (an http or https address), fetched on
// a worker thread when the window is created. It shows the page's text and layout only: it runs no scripts,
// follows no links and loads nothing the page refers to.

#include "platform/ui/kit_widget.h"

#include <QTextBrowser>

namespace platform::kit {

class KitHtml : public KitWidget<QTextBrowser> {
  public:
    KitHtml(KitWindow* window, ControlTemplate definition, QWidget* parent);

    void ShowPage(const Bytes& page);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void Load(const Text& url);
};

} // namespace platform::kit
