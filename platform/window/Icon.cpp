#include "platform/window/Icon.h"

#include "platform/window/GdiObjects.h"

#include <map>
#include <memory>

namespace {

QImage Decoded(const IconImage& image) {
    return QImage::fromData(image.png.data(), image.png.size(), "PNG");
}

// The picture of that size, or the largest one scaled to it.
QPixmap PictureOfSize(const IconResource& resource, int nSize) {
    const IconImage* pLargest = &resource.images.front();
    for (const IconImage& image : resource.images) {
        if (image.nSize == nSize)
            return QPixmap::fromImage(Decoded(image));
        if (image.nSize > pLargest->nSize)
            pLargest = &image;
    }
    return QPixmap::fromImage(
        Decoded(*pLargest).scaled(nSize, nSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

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
    pIcon->large = PictureOfSize(*pResource, GetSystemMetrics(SM_CXICON));
    pIcon->small = PictureOfSize(*pResource, 16);
    for (const IconImage& image : pResource->images)
        pIcon->every.addPixmap(QPixmap::fromImage(Decoded(image)));
    return pIcon.get();
}
