// File names as this desktop shows them.  A name is a string of bytes; the
// system reads it in the encoding of the user's locale (UTF-8 nearly always,
// but also KOI8-R, CP1251 and the like).  Qt reads every name as UTF-8 and
// turns the bytes it cannot read into replacement characters, so a file
// named in another encoding showed as "?????.cwd".
#pragma once

#include <QByteArray>
#include <QString>

namespace plometa::platform {

// name decoded in FileNameEncoding(); a byte that does not decode there is
// shown as "\xNN" (two upper-case hex digits), so that the name stays
// readable and two such names stay apart.  Where that encoding is UTF-8 and
// the name is not UTF-8, it is decoded in GuessCyrillicEncoding(name)
// instead, as file managers do.  Only for showing: the file is still opened
// by its bytes.
QString DisplayFileName(const QByteArray& name);

// The Cyrillic single-byte encoding name is most likely in: "CP1251",
// "KOI8-R" or "IBM866", as the Enca analyser judges it, or, where it cannot
// tell, the one that reads the most Cyrillic letters (lower case counting
// more).
const char* GuessCyrillicEncoding(const QByteArray& name);

// The encoding of the locale the user chose (LC_ALL, LC_CTYPE, LANG), which
// names files as the system's own tools read them.  Qt switches the program
// itself to UTF-8 at start, so the program's current locale does not tell.
// UTF-8 for the "C" locale, and when the chosen locale is not installed.
const char* FileNameEncoding();

// The same in a named encoding ("UTF-8", "KOI8-R", "CP1251", ...).  An
// encoding the system does not know shows every byte above 0x7F escaped.
QString DisplayFileName(const QByteArray& name, const char* encoding);

}  // namespace plometa::platform
