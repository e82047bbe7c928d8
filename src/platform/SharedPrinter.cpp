#include "platform/SharedPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace SharedPrinter {

QPrinter& printer()
{
    static QPrinter p(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return p;
}

bool hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

} // namespace SharedPrinter
