// The interface's own icons (SVG files in gui/icons, compiled in as Qt resources).
// Threads: the interface thread only.
#pragma once

#include <QIcon>

namespace gui {

// Registers the icon resources of this static library; call once before the first Icon.
void InitIcons();
// ":/gui/icons/<aName>.svg" as an icon; a null icon for an unknown name.
QIcon Icon(const QString& aName);

}  // namespace gui
