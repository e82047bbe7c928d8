/*
 * Turns error numbers into message boxes: guarded() catches what a handler throws and passes a
 * number to show(), which takes its text from message(). Number 0 means no error and shows
 * nothing.
 */
#include "platform/Virhe.h"

#include "common/AppError.h"
#include "platform/ModalCalls.h"

void PendingError::Raise(const AppError& e)
{
    Number = e.number();
    Description = e.message();
}

namespace Virhe {

QString message(int number)
{
    if (number == 0)
        return {};
    if (number == ErrorNumber::NoDefaultPrinterDialog || number == ErrorNumber::NoDefaultPrinterReport)
        return QStringLiteral("Oletuskirjoitinta ei ole asennettu!");
    if (number == ErrorNumber::CannotParse)
        return QStringLiteral("Virhe! (3077)");
    return QStringLiteral("Ohjelmassa tapahtui virhe ") + QString::number(number);
}

void show(int number)
{
    if (number != 0)
        modal().msgBox(message(number), 16, QStringLiteral("Nimivakka"));
}

void guarded(const std::function<void()>& handler)
{
    // AppError is caught first so that its own number is shown; other standard exceptions share
    // 51.
    try {
        handler();
    } catch (const AppError& e) {
        show(e.number());
    } catch (const std::exception&) {
        show(51); // internal error
    }
}

} // namespace Virhe
