#include "platform/file_names.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <string>
#endif

namespace plometa::platform {

namespace {

void AppendEscaped(QString& text, unsigned char byte) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    text += QLatin1String("\\x");
    text += QLatin1Char(Hex[byte >> 4]);
    text += QLatin1Char(Hex[byte & 0x0F]);
}

}  // namespace

#ifdef Q_OS_UNIX

QString DisplayFileName(const QByteArray& name, const char* encoding) {
    QString text;
    const iconv_t convert = ::iconv_open("UTF-8", encoding);
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        // Unknown encoding: ASCII as it is, the rest escaped.
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                text += QLatin1Char(c);
            } else {
                AppendEscaped(text, byte);
            }
        }
        return text;
    }
    // Converted in pieces: a byte that does not decode (EILSEQ), or that
    // starts a character the name cuts off (EINVAL), is escaped and the
    // conversion goes on after it.
    QByteArray in = name;
    char* from = in.data();
    std::size_t left = static_cast<std::size_t>(in.size());
    char buffer[256];
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = ::iconv(convert, &from, &left, &to, &room);
        const int error = errno;
        text += QString::fromUtf8(buffer, to - buffer);
        if (done != static_cast<std::size_t>(-1)) break;
        if (error == E2BIG) continue;  // the buffer is full: convert the rest
        AppendEscaped(text, static_cast<unsigned char>(*from));
        ++from;
        --left;
        ::iconv(convert, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    }
    ::iconv_close(convert);
    return text;
}

const char* FileNameEncoding() {
    static const std::string encoding = [] {
        std::string codeset = "UTF-8";
        // The locale as the environment names it, without making it the
        // program's own.
        const locale_t chosen = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (chosen == static_cast<locale_t>(nullptr)) return codeset;
        const std::string named = ::nl_langinfo_l(CODESET, chosen);
        ::freelocale(chosen);
        // The "C" locale's ASCII leaves bytes above 0x7F undefined; Qt and
        // the system's tools read them as UTF-8 there.
        if (!named.empty() && named != "ANSI_X3.4-1968") codeset = named;
        return codeset;
    }();
    return encoding.c_str();
}

QString DisplayFileName(const QByteArray& name) { return DisplayFileName(name, FileNameEncoding()); }

#else

QString DisplayFileName(const QByteArray& name, const char*) { return QFile::decodeName(name); }
QString DisplayFileName(const QByteArray& name) { return QFile::decodeName(name); }
const char* FileNameEncoding() { return "UTF-8"; }

#endif

}  // namespace plometa::platform
