// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

// `ros2 bag info` and `ros2 bag play` as separate processes, on the bags ROS 2 Humble's own
// rosbag2 wrote and on broken copies of them; what play publishes is received here over DDS.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_testing/child_process.hpp"
#include "process_testing/temporary_directory.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosbag2_cpp/reader.hpp"
#include "rosbag2_storage/metadata_io.hpp"
#include "rosgraph_msgs/msg/clock.hpp"
#include "std_msgs/msg/string.hpp"

namespace
{

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Bags under ROSBAG2_TEST_BAGS_DIR are only read. Tests that alter a bag work on a copy made by
// copy_of.
fs::path humble_bag(const std::string & name)
{
  return fs::path(ROSBAG2_TEST_BAGS_DIR) / name;
}

struct ProcessResult
{
  // Always overwritten by ros2() with the tool's code or, after a kill, what stop returns.
  int exit_code = -1;
  std::string out;
  std::string err;
};

/// Runs `ros2` to its end (killed after a minute); SIGINT after `interrupt_after` if given.
ProcessResult ros2(
  std::vector<std::string> arguments, std::optional<milliseconds> interrupt_after = std::nullopt)
{
  // The tool's path goes first, as the child's argv[0].
  arguments.insert(arguments.begin(), ROS2_EXECUTABLE);
  process_testing::Options options;
  options.errors = process_testing::Errors::kCapture;
  // Times in `bag info` are local: pin the zone.
  options.environment["TZ"] = "UTC";
  process_testing::ChildProcess tool(arguments, options);
  // This budget is not reduced by the wait before SIGINT, so a run can take interrupt_after plus
  // 60 s.
  milliseconds left = seconds(60);
  // SIGINT is sent only if the tool is still running when interrupt_after has passed.
  if (interrupt_after && !tool.wait_for_exit(*interrupt_after)) {
    tool.send_signal(SIGINT);
  }
  std::optional<int> exit_code = tool.wait_for_exit(left);
  if (!exit_code) {
    // Past the minute the tool is killed at once, and stop supplies the exit code returned.
    exit_code = tool.stop(milliseconds(0), SIGKILL);
  }
  return {*exit_code, tool.output(), tool.errors()};
}

using process_testing::TemporaryDirectory;

// What ROS 2 Humble's `ros2 bag info` prints for each bag, worked out from its metadata.yaml
// (UTC; sizes are every file of the bag's directory).
TEST(Ros2BagInfo, EveryHumbleBagPrintsAsHumbleDoes)
{
  struct Case
  {
    const char * bag;
    const char * expected;
  };
  // Each expected text is the tool's whole stdout, blank lines included, for the bag of that name.
  const Case cases[] = {
    {"talker",
     "\n"
     "Files:             talker.db3\n"
     "Bag size:          49.6 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          4.531s\n"
     "Start:             Apr  2 2020 22:23:55.112 (1585866235.112)\n"
     "End:               Apr  2 2020 22:23:59.643 (1585866239.643)\n"
     "Messages:          20\n"
     "Topic information: Topic: /topic | Type: std_msgs/msg/String | Count: 10 | "
     "Serialization Format: cdr\n"
     "                   Topic: /rosout | Type: rcl_interfaces/msg/Log | Count: 10 | "
     "Serialization Format: cdr\n"
     "                   Topic: /parameter_events | Type: rcl_interfaces/msg/ParameterEvent | "
     "Count: 0 | Serialization Format: cdr\n"
     "\n"},
    {"cdr_test",
     "\n"
     "Files:             cdr_test_0.db3\n"
     "Bag size:          49.1 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          0.151s\n"
     "Start:             Apr  9 2020 04:27:36.763 (1586406456.763)\n"
     "End:               Apr  9 2020 04:27:36.914 (1586406456.914)\n"
     "Messages:          7\n"
     "Topic information: Topic: /test_topic | Type: test_msgs/msg/BasicTypes | Count: 3 | "
     "Serialization Format: cdr\n"
     "                   Topic: /array_topic | Type: test_msgs/msg/Arrays | Count: 4 | "
     "Serialization Format: cdr\n"
     "\n"},
    {"wrong_rmw_test",
     "\n"
     "Files:             wrong_rmw_test_0.db3\n"
     "Bag size:          49.2 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          0.151s\n"
     "Start:             Apr  9 2020 04:27:36.763 (1586406456.763)\n"
     "End:               Apr  9 2020 04:27:36.914 (1586406456.914)\n"
     "Messages:          7\n"
     "Topic information: Topic: /test_topic | Type: test_msgs/msg/BasicTypes | Count: 3 | "
     "Serialization Format: wrong_format\n"
     "                   Topic: /array_topic | Type: test_msgs/msg/Arrays | Count: 4 | "
     "Serialization Format: wrong_format\n"
     "\n"},
    {"multiple_files",
     "\n"
     "Files:             multiple_files_0.db3\n"
     "                   multiple_files_1.db3\n"
     "                   multiple_files_2.db3\n"
     "Bag size:          49.4 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          9.500s\n"
     "Start:             Sep  1 2021 08:52:21.839 (1630486341.839)\n"
     "End:               Sep  1 2021 08:52:31.339 (1630486351.339)\n"
     "Messages:          52\n"
     "Topic information: Topic: /topic | Type: std_msgs/msg/String | Count: 52 | "
     "Serialization Format: cdr\n"
     "\n"},
    // Humble prints milliseconds without leading zeros: 38.006 s shows as "38.6".
    {"message_compression",
     "\n"
     "Files:             message_compression/message_compression_0.db3\n"
     "                   message_compression/message_compression_1.db3\n"
     "                   message_compression/message_compression_2.db3\n"
     "                   message_compression/message_compression_3.db3\n"
     "Bag size:          262.2 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          59.872s\n"
     "Start:             Nov  5 2020 13:05:38.133 (1604581538.133)\n"
     "End:               Nov  5 2020 13:06:38.6 (1604581598.6)\n"
     "Messages:          1127\n"
     "Topic information: Topic: /parameter_events | Type: rcl_interfaces/msg/ParameterEvent | "
     "Count: 0 | Serialization Format: cdr\n"
     "                   Topic: /rosout | Type: rcl_interfaces/msg/Log | Count: 758 | "
     "Serialization Format: cdr\n"
     "                   Topic: /topic | Type: std_msgs/msg/String | Count: 369 | "
     "Serialization Format: cdr\n"
     "\n"},
    {"empty_bag",
     "\n"
     "Files:             empty_bag_0.db3\n"
     "Bag size:          49.1 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          0.0s\n"
     "Start:             Apr 11 2262 23:47:16.854 (9223372036.854)\n"
     "End:               Apr 11 2262 23:47:16.854 (9223372036.854)\n"
     "Messages:          0\n"
     "Topic information: Topic: /parameter_events | Type: rcl_interfaces/msg/ParameterEvent | "
     "Count: 0 | Serialization Format: cdr\n"
     "                   Topic: /rosout | Type: rcl_interfaces/msg/Log | Count: 0 | "
     "Serialization Format: cdr\n"
     "\n"},
    {"test_bag_for_seek",
     "\n"
     "Files:             test_bag_for_seek_0.db3\n"
     "Bag size:          16.5 KiB\n"
     "Storage id:        sqlite3\n"
     "Duration:          0.400s\n"
     "Start:             Jan  1 1970 00:00:01.0 (1.0)\n"
     "End:               Jan  1 1970 00:00:01.400 (1.400)\n"
     "Messages:          5\n"
     "Topic information: Topic: topic1 | Type: test_msgs/BasicTypes | Count: 5 | "
     "Serialization Format: cdr\n"
     "\n"},
  };
  // EXPECT rather than ASSERT, so one bag that prints differently does not hide the others.
  for (const Case & c : cases) {
    const ProcessResult result = ros2({"bag", "info", humble_bag(c.bag).string()});
    EXPECT_EQ(result.exit_code, 0) << c.bag << ": " << result.err;
    EXPECT_EQ(result.out, c.expected) << c.bag;
  }
}

// The copy is made owner-writable, the directory and each of its top-level entries, so cases can
// remove, rewrite, resize or update its files.
fs::path copy_of(const std::string & bag, const fs::path & into)
{
  fs::path target = into / bag;
  fs::copy(humble_bag(bag), target, fs::copy_options::recursive);
  // The directory also needs owner execute to be entered, hence owner_all here and only read and
  // write on the entries.
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
  for (const auto & entry : fs::directory_iterator(target)) {
    fs::permissions(
      entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  }
  return target;
}

void write_text(const fs::path & path, const std::string & text)
{
  // Truncating and writing in binary leaves exactly `text` in the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void run_sql(const fs::path & db3, const std::string & sql)
{
  sqlite3 * db = nullptr;
  // ASSERT_ in a void helper returns from the helper only. The calling test carries on, marked
  // failed.
  ASSERT_EQ(sqlite3_open(db3.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(Ros2BagBroken, EachBrokenBagFailsWithAClearErrorNamingTheFile)
{
  struct Case
  {
    const char * what;
    const char * verb;
    std::function<fs::path(const fs::path &)> make;
    const char * file;
    const char * reason;
  };
  // Every case pairs a way of breaking a bag with the file the error must name and a phrase of its
  // reason. The cases alternate between info and play, so both commands' error paths are covered.
  const std::vector<Case> cases = {
    {"no metadata.yaml",
     "info",
     [](const fs::path & dir) {
       // Without metadata.yaml the directory no longer reads as a bag, although its db3 file is
       // still there.
       fs::path bag = copy_of("talker", dir);
       fs::remove(bag / "metadata.yaml");
       return bag;
     },
     "metadata.yaml",
     "not found (not a bag, or one still being recorded"},
    {"not a bag at all",
     "play",
     [](const fs::path & dir) { return dir / "nothing"; },
     "metadata.yaml",
     "not found"},
    {"metadata.yaml malformed",
     "info",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // Cut off inside a flow sequence, so the YAML itself cannot be parsed.
       write_text(
         bag / "metadata.yaml",
         "rosbag2_bagfile_information:\n  version: 4\n  storage_identifier: [\n");
       return bag;
     },
     "metadata.yaml",
     "not valid YAML"},
    {"metadata.yaml incomplete",
     "play",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // Well-formed YAML that lacks the key listing the bag's files.
       write_text(
         bag / "metadata.yaml",
         "rosbag2_bagfile_information:\n  version: 4\n  storage_identifier: sqlite3\n");
       return bag;
     },
     "metadata.yaml",
     "'rosbag2_bagfile_information.relative_file_paths' is missing"},
    {"db3 missing",
     "play",
     [](const fs::path & dir) {
       fs::path bag = copy_of("multiple_files", dir);
       // The metadata still lists all three split files, so only the last one is missing.
       fs::remove(bag / "multiple_files_2.db3");
       return bag;
     },
     "multiple_files_2.db3",
     "does not exist"},
    {"db3 not sqlite",
     "play",
     [](const fs::path & dir) {
       fs::path bag = copy_of("talker", dir);
       // 8192 bytes of one repeated letter, with no SQLite header, in place of the database.
       write_text(bag / "talker.db3", std::string(8192, 'z'));
       return bag;
     },
     "talker.db3",
     "file is not a database"},
    {"db3 truncated",
     "play",
     [](const fs::path & dir) {
       fs::path bag = copy_of("multiple_files", dir);
       // The first split file keeps only its first 10000 bytes.
       fs::resize_file(bag / "multiple_files_0.db3", 10000);
       return bag;
     },
     "multiple_files_0.db3",
     "cannot read"},
    {"message that does not decompress",
     "play",
     [](const fs::path & dir) {
       fs::path bag = copy_of("message_compression", dir);
       // Every message's data in this split file is replaced by the same short blob.
       run_sql(bag / "message_compression_0.db3", "UPDATE messages SET data = x'28B52FFD2004AAAA'");
       return bag;
     },
     "message_compression_0.db3",
     "does not decompress"},
  };
  for (const Case & c : cases) {
    // A fresh directory per case, so one case's edits cannot reach the next.
    TemporaryDirectory directory;
    const fs::path bag = c.make(directory.path());
    const ProcessResult result = ros2({"bag", c.verb, bag.string()});
    EXPECT_EQ(result.exit_code, 1) << c.what << ": " << result.err;
    // The error must hold the broken file's full path followed by ": ". A bare file name does not
    // match.
    EXPECT_NE(result.err.find((bag / c.file).string() + ": "), std::string::npos)
      << c.what << ": " << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.what << ": " << result.err;
  }
}

/// Collects the std_msgs/String messages of topics, with the time each arrived.
class Listener
{
public:
  // Needs rclcpp to be initialised; the Ros2BagPlay fixture does this. Messages are taken on a
  // spinner thread and appended under mutex_, in arrival order, with their arrival time.
  Listener(const std::vector<std::string> & topics, const rclcpp::QoS & qos)
  {
    node_ = std::make_shared<rclcpp::Node>("bag_listener");
    for (const std::string & topic : topics) {
      subscriptions_.push_back(node_->create_subscription<std_msgs::msg::String>(
        topic, qos, [this, topic](std_msgs::msg::String::ConstSharedPtr message) {
          std::lock_guard<std::mutex> lock(mutex_);
          received_.push_back({topic, message->data, std::chrono::steady_clock::now()});
        }));
    }
    executor_.add_node(node_);
    // Spinning starts here, so subscriptions are live before any ros2 process is launched.
    spinner_ = std::thread([this]() { executor_.spin(); });
  }
  ~Listener()
  {
    // Cancel and join come before the members are destroyed, so no callback can touch mutex_ or
    // received_ after that.
    executor_.cancel();
    spinner_.join();
  }

  struct Received
  {
    std::string topic;
    std::string data;
    std::chrono::steady_clock::time_point at;
  };
  // Returns a copy taken under the lock, so the caller can iterate while the spinner keeps
  // appending.
  std::vector<Received> received()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

private:
  rclcpp::Node::SharedPtr node_;
  std::vector<rclcpp::SubscriptionBase::SharedPtr> subscriptions_;
  rclcpp::executors::SingleThreadedExecutor executor_;
  std::thread spinner_;
  std::mutex mutex_;
  std::vector<Received> received_;
};

class Ros2BagPlay : public ::testing::Test
{
protected:
  // rclcpp is initialised once for the whole suite, since Listener and the test nodes need it.
  static void SetUpTestSuite()
  {
    rclcpp::init(0, nullptr);
  }
  static void TearDownTestSuite()
  {
    rclcpp::shutdown();
  }
};

TEST_F(Ros2BagPlay, TalkerPlaysItsMessagesInOrderAtTheRecordedPace)
{
  // A depth of 100 keeps all 10 of the talker bag's /topic messages.
  Listener listener({"/topic"}, rclcpp::QoS(100));
  const ProcessResult result =
    ros2({"bag", "play", humble_bag("talker").string(), "--delay", "1", "--rate", "2"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto received = listener.received();
  // `bag info` counts 10 messages on /topic in this bag.
  ASSERT_EQ(received.size(), 10U) << result.err;
  for (size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].data, "Hello, world! " + std::to_string(i)) << i;
  }
  // Recorded 0.5 s apart; at rate 2 they come no faster than 0.25 s apart on average.
  const double span =
    std::chrono::duration<double>(received.back().at - received.front().at).count();
  // Nine gaps of 0.25 s make 2.25 s. With 20 % slack the span must exceed 1.8 s.
  EXPECT_GT(span, 0.8 * 9 * 0.25);
}

TEST_F(Ros2BagPlay, SplitAndCompressedBagsPlayEveryMessage)
{
  struct Case
  {
    const char * bag;
    const char * rate;
    size_t messages;
  };
  // Rates keep runs short. The 9.5 s bag at 10 takes about 0.95 s and the 59.872 s bag at 40 about
  // 1.5 s. 369 is /topic's count in the compressed bag.
  const Case cases[] = {
    {"multiple_files", "10", 52},
    {"message_compression", "40", 369},
  };
  for (const Case & c : cases) {
    // A depth of 1000 exceeds 369, so no message is lost from history.
    Listener listener({"/topic"}, rclcpp::QoS(1000));
    const ProcessResult result =
      ros2({"bag", "play", humble_bag(c.bag).string(), "--delay", "1", "--rate", c.rate});
    ASSERT_EQ(result.exit_code, 0) << c.bag << ": " << result.err;
    EXPECT_EQ(listener.received().size(), c.messages) << c.bag;
  }
}

TEST_F(Ros2BagPlay, TopicsRemapAndStartOffset)
{
  Listener listener({"/topic", "/chatter", "/rosout"}, rclcpp::QoS(100));
  const ProcessResult result = ros2(
    {"bag",
     "play",
     humble_bag("talker").string(),
     "--delay",
     "1",
     "--rate",
     "4",
     "--topics",
     "/topic",
     "--remap",
     "/topic:=/chatter",
     "--start-offset",
     "2"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto received = listener.received();
  // Recorded 0.5 s apart from the start: those at 2 s and later are the 5th to the 10th.
  ASSERT_EQ(received.size(), 6U) << result.err;
  // Only /topic was played, and under its remapped name, so nothing may arrive on /topic itself.
  for (const auto & message : received) {
    EXPECT_EQ(message.topic, "/chatter");
  }
  // Numbering starts at 0, so the fifth message recorded is "Hello, world! 4".
  EXPECT_EQ(received.front().data, "Hello, world! 4");
}

// With --clock the bag's time as played goes out on /clock: from the first message on, at the
// rate, never backwards.
TEST_F(Ros2BagPlay, ClockPublishesTheBagTime)
{
  // Uses its own node and spinner, because Listener only takes std_msgs/String.
  auto node = std::make_shared<rclcpp::Node>("clock_listener");
  std::mutex mutex;
  std::vector<int64_t> clocks;
  auto subscription = node->create_subscription<rosgraph_msgs::msg::Clock>(
    "/clock", rclcpp::QoS(100).best_effort(), [&](rosgraph_msgs::msg::Clock::ConstSharedPtr clock) {
      std::lock_guard<std::mutex> lock(mutex);
      // Joins seconds and nanoseconds into one count of nanoseconds. int64_t holds it: 1585866235
      // s is about 1.6e18 ns.
      clocks.push_back(int64_t{clock->clock.sec} * 1000000000 + clock->clock.nanosec);
    });
  rclcpp::executors::SingleThreadedExecutor executor;
  executor.add_node(node);
  std::thread spinner([&executor]() { executor.spin(); });
  const ProcessResult result = ros2(
    {"bag", "play", humble_bag("talker").string(), "--delay", "1", "--rate", "2", "--clock", "50"});
  // The spinner stops only after the tool has exited, so every tick sent during play is kept.
  executor.cancel();
  spinner.join();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::lock_guard<std::mutex> lock(mutex);
  // At 50 Hz over about 2.3 s of play (4.531 s at rate 2), 20 ticks is a loose lower bound.
  ASSERT_GT(clocks.size(), 20U);
  // The talker bag's first and last messages.
  const int64_t first = 1585866235112411371;
  // last is the first message's time plus 4.531096768 s, the duration `bag info` shows as 4.531s.
  const int64_t last = first + 4531096768;
  EXPECT_GE(clocks.front(), first);
  // The last tick may run up to 1 s past the last message, but must show more than 4 s of the
  // bag's time passing.
  EXPECT_LE(clocks.back(), last + 1000000000);
  EXPECT_GT(clocks.back(), first + 4000000000);
  for (size_t i = 1; i < clocks.size(); ++i) {
    EXPECT_GE(clocks[i], clocks[i - 1]);
  }
  // A clock rate of 0 is refused with exit code 2.
  EXPECT_EQ(ros2({"bag", "play", humble_bag("talker").string(), "--clock", "0"}).exit_code, 2);
}

// A message whose bytes do not decode as its type is not sent to nodes: it is left out with a
// line naming the bag, the rest plays, and the exit status says something was wrong.
TEST_F(Ros2BagPlay, AMessageThatDoesNotDecodeIsSkipped)
{
  TemporaryDirectory directory;
  // The shared bag stays intact because the edit goes to a copy.
  const fs::path bag = copy_of("talker", directory.path());
  // "Hello, world! 0" becomes a string that claims 2 GiB of characters.
  run_sql(
    bag / "talker.db3", "UPDATE messages SET data = x'00010000FFFFFF7F41424344' WHERE id = 2");
  Listener listener({"/topic"}, rclcpp::QoS(100));
  const ProcessResult result = ros2({"bag", "play", bag.string(), "--delay", "1", "--rate", "10"});
  // The status is 1 even though the other nine messages are played.
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_NE(
    result.err.find(
      bag.string() +
      ": the message on '/topic' at 1585866235112609068 does not decode as std_msgs/msg/String ("),
    std::string::npos)
    << result.err;
  const auto received = listener.received();
  // Nine of the ten arrive, starting from the one numbered 1.
  ASSERT_EQ(received.size(), 9U);
  EXPECT_EQ(received.front().data, "Hello, world! 1");
}

TEST_F(Ros2BagPlay, LoopPlaysUntilInterrupted)
{
  Listener listener({"/topic"}, rclcpp::QoS(100));
  // SIGINT comes after 6 s. One pass of the 9.5 s bag at rate 20 takes about 0.475 s, so more than
  // 52 messages means at least a second pass. Interrupting a loop still ends with status 0.
  const ProcessResult result = ros2(
    {"bag",
     "play",
     humble_bag("multiple_files").string(),
     "--loop",
     "--rate",
     "20",
     "--delay",
     "0.5"},
    milliseconds(6000));
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_GT(listener.received().size(), 52U);
}

TEST_F(Ros2BagPlay, TypesWeDoNotHaveAreSkippedAndOtherFormatsRefused)
{
  // This bag's type has no "/msg/" part and is not installed, so its topic is skipped with a
  // warning while the exit status stays 0.
  const ProcessResult seek = ros2({"bag", "play", humble_bag("test_bag_for_seek").string()});
  EXPECT_EQ(seek.exit_code, 0) << seek.err;
  EXPECT_NE(
    seek.err.find("Skipping topic 'topic1': type 'test_msgs/BasicTypes' is not installed"),
    std::string::npos)
    << seek.err;

  // A serialization format other than cdr is refused, and the exit status becomes 1.
  const ProcessResult wrong = ros2({"bag", "play", humble_bag("wrong_rmw_test").string()});
  EXPECT_EQ(wrong.exit_code, 1) << wrong.err;
  EXPECT_NE(
    wrong.err.find("Refusing topic '/test_topic': its messages are serialized as 'wrong_format', "
                   "and only 'cdr' can be played"),
    std::string::npos)
    << wrong.err;
}

// What a publisher sends, recorded by `ros2 bag record` until Ctrl-C: every message with its
// bytes, the publisher's QoS, split files and compression as asked.
TEST_F(Ros2BagPlay, RecordKeepsEveryMessageAndThePublishersQos)
{
  struct Case
  {
    const char * what;
    std::vector<std::string> options;
    size_t min_files;
    const char * compression_mode;
  };
  // With an 8000-byte size limit and no cache, 200 messages carrying 0 to 199 extra characters
  // (19900 in all) must fill at least 3 files. An empty compression mode stands for the plain
  // cases.
  const Case cases[] = {
    {"plain", {}, 1, ""},
    {"split by size", {"--max-bag-size", "8000", "--max-cache-size", "0"}, 3, ""},
    {"zstd per message",
     {"--compression-mode", "message", "--compression-format", "zstd"},
     1,
     "MESSAGE"},
  };
  for (const Case & c : cases) {
    TemporaryDirectory directory;
    const std::string bag = (directory.path() / "recorded").string();
    auto node = std::make_shared<rclcpp::Node>("bag_talker");
    auto publisher = node->create_publisher<std_msgs::msg::String>(
      "/chatter", rclcpp::QoS(7).best_effort().transient_local());
    // The output path does not exist yet. Each case records into its own temporary directory.
    std::vector<std::string> arguments = {ROS2_EXECUTABLE, "bag", "record", "-o", bag, "/chatter"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    process_testing::Options options;
    options.errors = process_testing::Errors::kCapture;
    process_testing::ChildProcess recorder(arguments, options);
    // Up to 30 s for the recorder to report its subscription before anything is published.
    ASSERT_TRUE(recorder.wait_for_output("Subscribed to topic '/chatter'", seconds(30)))
      << c.what << ": " << recorder.output() << recorder.errors();
    // Until the recorder's reader has matched, messages could go unseen.
    std::this_thread::sleep_for(milliseconds(1000));
    std::vector<std::string> sent;
    // Each message carries i extra characters, so every size differs and the buffer-length check
    // ties each record to one message. Messages go out 5 ms apart.
    for (int i = 0; i < 200; ++i) {
      std_msgs::msg::String message;
      message.data =
        "message " + std::to_string(i) + " " + std::string(static_cast<size_t>(i), 'x');
      publisher->publish(message);
      sent.push_back(message.data);
      std::this_thread::sleep_for(milliseconds(5));
    }
    // Half a second for the last messages to reach the recorder before SIGINT, which acts as
    // Ctrl-C and must end it with status 0.
    std::this_thread::sleep_for(milliseconds(500));
    recorder.send_signal(SIGINT);
    const auto exit_code = recorder.wait_for_exit(seconds(30));
    ASSERT_TRUE(exit_code.has_value()) << c.what;
    EXPECT_EQ(*exit_code, 0) << c.what << ": " << recorder.errors();

    const auto metadata = rosbag2_storage::MetadataIo().read_metadata(bag);
    EXPECT_EQ(metadata.version, 5);
    EXPECT_GE(metadata.files.size(), c.min_files) << c.what;
    EXPECT_EQ(metadata.compression_mode, c.compression_mode) << c.what;
    ASSERT_EQ(metadata.topics_with_message_count.size(), 1U) << c.what;
    const auto & topic = metadata.topics_with_message_count[0].topic_metadata;
    EXPECT_EQ(topic.type, "std_msgs/msg/String");
    const std::string publisher_qos =
      "- history: 1\n  depth: 7\n  reliability: 2\n  durability: 1\n  deadline:\n";
    // rfind(x, 0) == 0 tests for a prefix: the offered profiles must begin with the publisher's.
    EXPECT_EQ(topic.offered_qos_profiles.rfind(publisher_qos, 0), 0U) << topic.offered_qos_profiles;
    rosbag2_cpp::Reader reader;
    // Records are read back in order, each compared with the message sent at the same index.
    reader.open(bag);
    size_t i = 0;
    while (reader.has_next()) {
      const auto message = reader.read_next();
      // A record beyond the 200 sent fails here rather than indexing past `sent`.
      ASSERT_LT(i, sent.size());
      // CDR of a std_msgs/String: encapsulation, length, the characters and their terminator,
      // padded to whole 4 bytes as ROS 2's middlewares send it.
      const auto & data = *message->serialized_data;
      // For message 0, "message 0 " has 10 characters: (8 + 10 + 1 + 3) / 4 * 4 = 20. For message
      // 5, 15 characters give 24, already whole words.
      ASSERT_EQ(data.buffer_length, (8 + sent[i].size() + 1 + 3) / 4 * 4) << c.what << " " << i;
      // The characters start after the 8 bytes of encapsulation and length.
      EXPECT_EQ(
        std::string(reinterpret_cast<const char *>(data.buffer) + 8, sent[i].size()), sent[i]);
      ++i;
    }
    // Equal counts mean no message was lost and, with the check at 846, none was added.
    EXPECT_EQ(i, sent.size()) << c.what;
  }
}

}  // namespace
