// The pictures of the menu style dialogs (the page background, 118, and the default
// style, 122): importing one as an image asset of the project the way both dialogs ask
// for it, and taking one out of the project again only when nothing shows it any more.
//
// A picture is shown by the default style and by every page background that names it
// (also a page that shows its colour for now: it keeps the picture to switch back to).
// Removing a picture that a page still names would turn that page black in the editor
// and on the disc, so the dialogs never remove one that is in use.
#pragma once

#include <windows.h>

#include <cstdint>

class CMediaAsset;
class CProjectProperties;

namespace menupictures {

// UI strings of the failed import: the text, and the box's caption.
constexpr int kStringNotImported = 15;
constexpr int kStringNotImportedCaption = 29;

// Asks for a picture file (the project's last picture folder first) and imports it as
// an image asset. The new asset, or none when the user cancelled or the file is no
// picture (then told in a message box owned by owner). A chosen file's folder becomes
// the last picture folder when the import works.
CMediaAsset* ImportPicture(CProjectProperties& project, HWND owner);

// The file of the picture asset in the label, shortened to fit; an empty label for an
// asset that does not exist, or keepMissing: the label as it was.
void ShowPath(CProjectProperties& project, HWND label, int32_t assetId, bool keepMissing = false);

// Whether the default style or a page background names the picture.
bool PictureInUse(CProjectProperties& project, int32_t assetId);
// Removes the image asset from the project when nothing shows it; true when it did.
bool RemoveIfUnused(CProjectProperties& project, int32_t assetId);

}  // namespace menupictures
