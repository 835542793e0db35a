#include "views/grid/PopupEditPage.h"

bool PopupEditPage::validateInput(QString& message)
{
    // Most pages cannot hold an invalid input (their controls restrict it).
    Q_UNUSED(message);
    return true;
}
