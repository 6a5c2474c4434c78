#include "platform/file_names.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <enca.h>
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

namespace {

bool IsUtf8Name(const char* encoding) {
    const QByteArray named = QByteArray(encoding).toUpper();
    return named == "UTF-8" || named == "UTF8";
}

// Cyrillic letters count, lower-case ones twice (a name is mostly lower
// case: that tells CP1251 from KOI8-R, where the cases are swapped); other
// characters beyond ASCII, and bytes that do not decode, count against.
int CyrillicScore(const QString& text) {
    int score = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) continue;
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
            score += c.isLower() ? 2 : 1;
        } else {
            score -= 3;
        }
    }
    return score - 3 * static_cast<int>(text.count(QLatin1String("\\x")));
}

}  // namespace

const char* GuessCyrillicEncoding(const QByteArray& name) {
    static constexpr const char* Candidates[] = {"CP1251", "KOI8-R", "IBM866"};
    // The analyser of the system's tools first: a name is short, so it is
    // told to judge on as little as one significant character.
    static const EncaAnalyser analyser = [] {
        EncaAnalyser made = enca_analyser_alloc("ru");
        if (made != nullptr) {
            enca_set_significant(made, 1);
            enca_set_filtering(made, 0);
            enca_set_garbage_test(made, 0);
            enca_set_termination_strictness(made, 0);
        }
        return made;
    }();
    if (analyser != nullptr) {
        const EncaEncoding found =
            enca_analyse_const(analyser, reinterpret_cast<const unsigned char*>(name.constData()),
                               static_cast<size_t>(name.size()));
        if (enca_charset_is_known(found.charset)) {
            const char* named = enca_charset_name(found.charset, ENCA_NAME_STYLE_ICONV);
            for (const char* candidate : Candidates)
                if (named != nullptr && qstrcmp(named, candidate) == 0) return candidate;
        }
    }
    // Where it cannot tell: the reading with the most Cyrillic letters.
    const char* best = Candidates[0];
    int bestScore = CyrillicScore(DisplayFileName(name, best));
    for (const char* candidate : Candidates) {
        const int score = CyrillicScore(DisplayFileName(name, candidate));
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

QString DisplayFileName(const QByteArray& name) {
    const char* encoding = FileNameEncoding();
    if (!IsUtf8Name(encoding)) return DisplayFileName(name, encoding);
    // Under UTF-8, a name that is not UTF-8 came from a system of another
    // encoding (a copied archive, an old disk): read as file managers read
    // it, in the Cyrillic encoding it most likely is.  Each part of a path
    // on its own, since the folders above may well be UTF-8.
    QString text;
    const QList<QByteArray> parts = name.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        if (i > 0) text += QLatin1Char('/');
        const bool utf8 = QString::fromUtf8(part).toUtf8() == part;
        text += DisplayFileName(part, utf8 ? encoding : GuessCyrillicEncoding(part));
    }
    return text;
}

#else

QString DisplayFileName(const QByteArray& name, const char*) { return QFile::decodeName(name); }
QString DisplayFileName(const QByteArray& name) { return QFile::decodeName(name); }
const char* FileNameEncoding() { return "UTF-8"; }
const char* GuessCyrillicEncoding(const QByteArray&) { return "CP1251"; }

#endif

}  // namespace plometa::platform
