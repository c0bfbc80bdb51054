#include "store_timing.h"

#include "conversion.h"
#include "custom_files.h"
#include "text_lines.h"
#include "window_state.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace store_timing {

namespace {

using Wide = __int128;

constexpr int64_t HundredthsPerChunk = 6553600;  // 100 x 65,536

Wide pictureBytes(uint32_t pixels, uint32_t lines)
{
    return Wide(pixels) * Wide(lines) * 3;
}

QString fileName()
{
    return QString::fromLatin1(StoreTimingFile);
}

// The file as a store writes it: the speed as its one line, ended by CR LF.
QByteArray fileBytes(int64_t speed)
{
    return QByteArray::number(speed) + "\r\n";
}

}  // namespace

std::optional<int64_t> measuredSpeed(int64_t ticks, uint32_t pixels, uint32_t lines)
{
    const Wide bytes = pictureBytes(pixels, lines);
    if (ticks < 1 || bytes == 0) return std::nullopt;
    return int64_t(Wide(ticks - 1) * HundredthsPerChunk / bytes);
}

int32_t expectedSeconds(uint32_t pixels, uint32_t lines, int64_t speed)
{
    const Wide seconds = (pictureBytes(pixels, lines) >> 16) * Wide(speed) / 100 + 1;
    return int32_t(std::clamp<Wide>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::optional<int32_t> acceptedSpeed(const QStringList& lines)
{
    const std::optional<int32_t> speed = lines.isEmpty() ? std::nullopt : StrToDecimal(lines.first());
    if (!speed || *speed < QuickestSpeed) return std::nullopt;
    return speed;  // StrToDecimal reads nothing beyond LargestSpeed
}

bool write(int64_t speed)
{
    // A store that ends within a tick (a few for a large picture) measures
    // 0: it was the quickest store, and a 0 on disk would be refused, and
    // backed up, by the next start. Beyond 32 bits the start reads no
    // number at all.
    const int64_t stored = std::clamp<int64_t>(speed, QuickestSpeed, LargestSpeed);
    const QString name = fileName();
    // Only what this write itself puts there is ours to drop: anything else
    // (a line the start would refuse, notes after a speed, a speed written
    // otherwise) is the operator's and is kept as the start keeps a
    // refused file. A file that cannot be read at all is moved aside by the
    // write itself.
    const TextFile there = readTextFile(name);
    const std::optional<int32_t> held =
        there.status == TextFile::Status::Ok ? acceptedSpeed(splitTextLines(there.bytes)) : std::nullopt;
    const bool ours = held && there.bytes == fileBytes(*held);
    const bool keep = there.status == TextFile::Status::Ok && !ours;
    return !writeTextFile(name, fileBytes(stored), keep ? Replaced::Kept : Replaced::Dropped);
}

int32_t calcul_temps(uint32_t pixels, uint32_t lines, const std::optional<QByteArray>& refused)
{
    QByteArray raw;
    std::optional<QStringList> read = CustomFiles::readLines(fileName(), &raw);
    if (read && refused && raw == *refused) return expectedSeconds(pixels, lines, DefaultSpeed);
    if (!read) {
        read = QStringList{QString::number(DefaultSpeed)};
        CustomFiles::writeLines(fileName(), *read);
    }
    const std::optional<int32_t> speed = read->isEmpty() ? std::nullopt : StrToDecimal(read->first());
    if (!speed) return DefaultSeconds;
    return expectedSeconds(pixels, lines, *speed);
}

}  // namespace store_timing
