#pragma once

// Turns a cloud-disk share link with its access code ("http://<CloudDiskHost>/<share code>  访问密码
// <code>") into the direct download URL of the shared file, in four requests: the share URL (where
// the share page lives), the access-code check, the share page and the download-file request.

#include "platform/text/text.h"

namespace web {

using platform::Text;

// The download URL, the empty text when the last answer holds none, "网盘访问密码错误" when the
// access-code check does not pass, or "网盘地址错误格式" with an example link when `link` lacks the
// separator or the code. `fileName` receives the shared file's name once the check has passed.
Text ResolveShareLink(const Text& link, Text& fileName);

} // namespace web
