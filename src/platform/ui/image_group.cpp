#include "platform/ui/bitmap_handles.h"
#include "platform/ui/kit.h"

#include <map>
#include <mutex>
#include <vector>

namespace platform {

class ImageGroup {
  public:
    std::vector<int> handles; // by index - 1
};

namespace {

// Groups are filled by workers and drawn by the UI thread; one lock covers the groups and the
// table of handles.
std::mutex g_mutex;
std::map<int, QImage> g_bitmaps;
// Handles run on for the whole run, so a handle taken before an emptying never finds a later picture.
int g_nextHandle = 0x40000;

void Release(ImageGroup* group) {
    for (int handle : group->handles)
        g_bitmaps.erase(handle);
    group->handles.clear();
}

} // namespace

ImageGroup* exui_leichushihua_GroupphotoEx() {
    return new ImageGroup;
}

void exui_leixiaohui_GroupphotoEx(ImageGroup* group) {
    if (!group)
        return;
    {
        std::lock_guard lock(g_mutex);
        Release(group);
    }
    delete group;
}

void exui_chuangjian_GroupphotoEx(ImageGroup* group) {
    if (!group)
        return;
    std::lock_guard lock(g_mutex);
    Release(group);
}

int exui_zairuweitucongzijieji_GroupphotoEx(ImageGroup* group, const Bytes& picture) {
    if (!group || picture.empty())
        return -1;
    QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(picture.data()), static_cast<int>(picture.size()));
    if (image.isNull())
        return -1;
    std::lock_guard lock(g_mutex);
    int handle = g_nextHandle++;
    g_bitmaps[handle] = image;
    group->handles.push_back(handle);
    return static_cast<int>(group->handles.size());
}

int exui_quweitujubing_GroupphotoEx(ImageGroup* group, int index) {
    if (!group)
        return -1;
    std::lock_guard lock(g_mutex);
    if (index < 1 || index > static_cast<int>(group->handles.size()))
        return -1;
    return group->handles[index - 1];
}

namespace kit {

QImage BitmapOf(int handle) {
    std::lock_guard lock(g_mutex);
    auto it = g_bitmaps.find(handle);
    return it == g_bitmaps.end() ? QImage() : it->second;
}

} // namespace kit
} // namespace platform
