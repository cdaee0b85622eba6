// The one number format of the export sheet (padding, custom scale): decimal in the user's locale, no
// grouping separator, at most 4 fraction digits; read back after trimming spaces and tabs, finite only.
#pragma once

#include <QLocale>

#include <optional>
#include <string>
#include <string_view>

namespace vantiro {

// The empty text for a value that is not finite.
std::string formatExportNumber(double value, const QLocale& locale);
// As formatExportNumber when that text reads back as the value, else as many digits as it takes: a
// remembered value must come back as itself, 0.00001 must not reopen as "0".
std::string formatExportNumberExactly(double value, const QLocale& locale);
std::optional<double> parseExportNumber(std::string_view text, const QLocale& locale);

} // namespace vantiro
