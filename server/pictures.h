// The small pictures of the server window, drawn in code: the two tray icons, the picture of
// the tray menu item and the two button pictures.
#pragma once

#include <QIcon>
#include <QList>

namespace server {

// The two 16 x 16 icons that the tray alternates between while listening; index 1 is the one
// shown while stopped.
QList<QIcon> TrayIcons();
// Picture 0 of the menu's image list: the exit item.
QIcon ExitPicture();
QIcon ListenButtonPicture();
QIcon CloseButtonPicture();

}  // namespace server
