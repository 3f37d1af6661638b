#include "platform/window/Icon.h"

#include "platform/window/GdiObjects.h"

#include <map>
#include <memory>

HICON LoadIconA(HINSTANCE hInstance, UINT nIDIcon) {
    // Icons of the resources are shared: one object per id, never freed, so
    // none outlives the window system at the end of the process.
    static auto* pLoaded = new std::map<std::pair<HINSTANCE, UINT>, std::unique_ptr<HICON__>>;
    auto& pIcon = (*pLoaded)[{hInstance, nIDIcon}];
    if (pIcon)
        return pIcon.get();
    const IconResource* pResource = FindIconResource(hInstance, nIDIcon);
    if (pResource == nullptr || pResource->images.empty())
        return nullptr;
    pIcon = std::make_unique<HICON__>();
    pIcon->large = QPixmap(pResource->images.front());
    pIcon->small = QPixmap(pResource->images.back());
    return pIcon.get();
}
