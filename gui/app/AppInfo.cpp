#include "AppInfo.h"

namespace app {

const wchar_t* MakerUrl() { return ORV_MAKER_URL; }

}  // namespace app
