#pragma once
// The one error type of the program. It carries the number by which the
// windows tell errors apart (53 file not found, 3077 a criterion that does not
// parse, the card engine's own numbers, the report layer's numbers ...).

#include <QString>

#include <exception>
#include <string>

namespace ErrorNumber {
inline constexpr int ObjectNotSet = 91; // the card table never opened
inline constexpr int FileNotFound = 53; // a picture or other file is missing
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPicture = 481;
inline constexpr int CancelPressed = 32755; // the user cancelled a file dialog
inline constexpr int NoDefaultPrinterDialog = 28663;
inline constexpr int NoDefaultPrinterReport = 20526;
inline constexpr int SettingsNotWritten = 75; // path/file access error

// Card engine
inline constexpr int EngineGeneric = 3000;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int DatabaseNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int DatabaseDamaged = 3049;
inline constexpr int CannotOpenFile = 3051;
inline constexpr int UnknownField = 3070;
inline constexpr int CannotParse = 3077;
inline constexpr int TableNotFound = 3078;
inline constexpr int Locked = 3218;
} // namespace ErrorNumber

class AppError : public std::exception {
public:
    AppError(int number, QString message)
        : m_number(number), m_message(std::move(message)), m_utf8(m_message.toStdString())
    {
    }

    int number() const noexcept { return m_number; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    int m_number;
    QString m_message;
    std::string m_utf8;
};
