// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "ros2cli/bag_info_format.hpp"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ros2cli
{
namespace
{

// The label's 19 characters; the second and later items of a column are indented by this much to
// line up under the first value.
constexpr int kIndentation = 19;  // "Topic information: "

// One instant in three renderings: local date, local clock time, and seconds since the epoch.
struct FormattedTime
{
  std::string date;
  std::string time;
  std::string seconds;
};

/// Nanoseconds as rosbag2 shows them: whole milliseconds, the fraction unpadded.
FormattedTime format_nanoseconds(int64_t nanoseconds)
{
  // Integer division truncates: 12005000000 ns gives 12005 ms, 12 s and fraction "5", so seconds
  // reads "12.5".
  const int64_t milliseconds = nanoseconds / 1000000;
  const int64_t seconds = milliseconds / 1000;
  const std::string fraction = std::to_string(milliseconds % 1000);
  FormattedTime out;
  out.seconds = std::to_string(seconds) + "." + fraction;
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  char date[64] = "";
  char clock[64] = "";
  // If localtime_r fails, date and clock stay empty and time becomes just "." plus the fraction.
  if (localtime_r(&time, &local) != nullptr) {
    // %e pads the day of the month to two characters with a space.
    std::strftime(date, sizeof(date), "%b %e %Y", &local);
    std::strftime(clock, sizeof(clock), "%H:%M:%S", &local);
  }
  out.date = date;
  out.time = std::string(clock) + "." + fraction;
  return out;
}

std::string format_time_point(int64_t nanoseconds_since_epoch)
{
  const FormattedTime time = format_nanoseconds(nanoseconds_since_epoch);
  return time.date + " " + time.time + " (" + time.seconds + ")";
}

/// a + b, held at the ends of int64 where a hostile metadata.yaml would overflow it.
int64_t saturated_sum(int64_t a, int64_t b)
{
  // Checked before adding because signed overflow is undefined; a = max - 10 with b = 20 returns
  // max.
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) {
    return std::numeric_limits<int64_t>::max();
  }
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) {
    return std::numeric_limits<int64_t>::min();
  }
  return a + b;
}

template<typename T, typename Print>
void format_column(std::ostringstream & out, const std::vector<T> & items, Print print)
{
  // An empty list prints only the newline, leaving the label with no value.
  if (items.empty()) {
    out << "\n";
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    // The first item continues the label's own line, with no indent.
    if (i > 0) {
      out << std::string(kIndentation, ' ');
    }
    print(items[i]);
    out << "\n";
  }
}

}  // namespace

std::string format_file_size(uint64_t bytes)
{
  static const char * const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  double size = static_cast<double>(bytes);
  int index = 0;
  // The index stops at 4, so sizes of 1024 TiB and above are still shown in TiB.
  while (size >= 1024.0 && index < 4) {
    size /= 1024.0;
    ++index;
  }
  std::ostringstream out;
  // Bytes have no decimals: 1023 gives "1023 B", and 45568 gives 44.5, so "44.5 KiB".
  out << std::setprecision(index == 0 ? 0 : 1) << std::fixed << size << " " << kUnits[index];
  return out.str();
}

std::string format_bag_info(const rosbag2_storage::BagMetadata & metadata)
{
  // Nanoseconds since the epoch, so the start shares one scale with duration.
  const int64_t start =
    std::chrono::duration_cast<std::chrono::nanoseconds>(metadata.starting_time.time_since_epoch())
      .count();
  const int64_t duration = metadata.duration.count();
  std::ostringstream out;
  out << "\n";
  out << "Files:             ";
  format_column(out, metadata.relative_file_paths, [&](const std::string & path) { out << path; });
  out << "Bag size:          " << format_file_size(metadata.bag_size) << "\n";
  out << "Storage id:        " << metadata.storage_identifier << "\n";
  out << "Duration:          " << format_nanoseconds(duration).seconds << "s\n";
  out << "Start:             " << format_time_point(start) << "\n";
  // The end is derived as start plus duration, not read from the metadata.
  out << "End:               " << format_time_point(saturated_sum(start, duration)) << "\n";
  out << "Messages:          " << metadata.message_count << "\n";
  out << "Topic information: ";
  format_column(
    out, metadata.topics_with_message_count, [&](const rosbag2_storage::TopicInformation & topic) {
      out << "Topic: " << topic.topic_metadata.name << " | Type: " << topic.topic_metadata.type
          << " | Count: " << topic.message_count
          << " | Serialization Format: " << topic.topic_metadata.serialization_format;
    });
  // The Python tool prints the text with a newline of its own.
  out << "\n";
  return out.str();
}

}  // namespace ros2cli
