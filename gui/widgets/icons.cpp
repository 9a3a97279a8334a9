#include "gui/widgets/icons.h"

#include <QFile>

// Q_INIT_RESOURCE must be called outside every namespace.
static void InitIconResources() {
  Q_INIT_RESOURCE(icons);
}

namespace gui {

void InitIcons() {
  InitIconResources();
}

QIcon Icon(const QString& aName) {
  const QString path = QStringLiteral(":/gui/icons/") + aName + QStringLiteral(".svg");
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace gui
