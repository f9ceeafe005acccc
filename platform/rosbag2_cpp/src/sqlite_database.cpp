// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "sqlite_database.hpp"

#include <sys/stat.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace rosbag2_cpp
{
namespace detail
{
namespace
{

/// A writer holding its lock this long means the bag is being written: give up rather than hang.
constexpr int kBusyTimeoutMs = 1000;

bool has_pending_wal(const std::string & path)
{
  struct stat wal;
  return ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
}

std::string uri_escaped(const std::string & path)
{
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char * const kHex = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string & path, Mode mode) : path_(path)
{
  int rc = SQLITE_OK;
  // Read-only opens go through a URI so that mode and immutable can be passed as query parameters;
  // kCreate opens the plain path with sqlite's default locking and creates the file if it is
  // missing.
  if (mode == Mode::kReadOnly) {
    // Only regular files: a FIFO or device named by a hostile metadata.yaml would block or
    // never end.
    struct stat info;
    // stat follows symlinks, so a link to a regular file passes, and a dangling link is reported
    // as not existing.
    if (::stat(path.c_str(), &info) != 0) {
      throw std::runtime_error(path + ": the bag's storage file does not exist");
    }
    if (!S_ISREG(info.st_mode)) {
      throw std::runtime_error(path + ": not a regular file");
    }
    // A closed bag does not change any more: reading it as immutable leaves the files (and
    // sqlite's -shm index beside them) untouched. Only a write-ahead log with content needs
    // sqlite's normal locking to be read.
    const std::string uri =
      "file:" + uri_escaped(path) + (has_pending_wal(path) ? "?mode=ro" : "?mode=ro&immutable=1");
    // Any failure to open, including a missing file, lands in the shared check below.
    rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  // sqlite can return a handle even when the open fails; its message is more specific than the
  // code's generic text. The handle is released here because a constructor that throws never
  // reaches the destructor.
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(path + ": cannot open the sqlite3 database: " + message);
  }
  // A held lock is retried for up to kBusyTimeoutMs before step() sees SQLITE_BUSY. Extended codes
  // are turned on, so step() masks with 0xFF to recognise every BUSY and LOCKED variant.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
}

SqliteDatabase::~SqliteDatabase()
{
  // close_v2 accepts null, and it delays the real close until statements still prepared on the
  // handle are finalized.
  sqlite3_close_v2(db_);
}

void SqliteDatabase::execute(const std::string & sql)
{
  char * error = nullptr;
  // sqlite3_exec runs each semicolon-separated statement in turn and stops at the first that
  // fails. It sets error to a sqlite-owned message, which is freed before the throw.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw std::runtime_error(path_ + ": '" + sql + "' failed: " + message);
  }
}

void SqliteDatabase::fail(const std::string & what) const
{
  // sqlite3_errmsg describes the latest call on this handle, so fail() must come straight after
  // the failing call, before another call overwrites the message.
  throw std::runtime_error(path_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

SqliteStatement::SqliteStatement(SqliteDatabase & database, const std::string & sql)
: database_(&database)
{
  // With -1, sqlite reads up to the terminating null. Passing no tail pointer means only the first
  // statement in sql is prepared.
  if (sqlite3_prepare_v2(database.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
    database.fail("cannot read the bag's tables");
  }
}

SqliteStatement::~SqliteStatement()
{
  // A moved-from statement holds null here, which sqlite3_finalize accepts.
  sqlite3_finalize(statement_);
}

void SqliteStatement::bind(int index, int64_t value)
{
  // Parameter indexes count from 1, as sqlite numbers them.
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
    database_->fail("cannot bind a value");
  }
}

void SqliteStatement::bind(int index, const std::string & value)
{
  // SQLITE_TRANSIENT makes sqlite copy the text, so value may be destroyed before step() runs.
  if (
    sqlite3_bind_text(
      statement_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
    SQLITE_OK) {
    database_->fail("cannot bind a value");
  }
}

void SqliteStatement::bind_blob(int index, const uint8_t * data, size_t size)
{
  // sqlite takes a blob length as an int. Anything over INT_MAX bytes (about 2 GiB) is refused
  // with a message naming the size, before the narrowing cast below.
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error(
      database_->path() + ": a message of " + std::to_string(size) +
      " bytes is larger than sqlite3 stores");
  }
  // SQLITE_STATIC: the bytes outlive the step that stores them.
  if (
    sqlite3_bind_blob(statement_, index, data, static_cast<int>(size), SQLITE_STATIC) !=
    SQLITE_OK) {
    database_->fail("cannot bind a message");
  }
}

bool SqliteStatement::step()
{
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    return false;
  }
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, for example,
  // reduces to SQLITE_BUSY. Every busy or locked variant therefore gets the message that hints at
  // a live writer.
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
    database_->fail("the file is locked (is the bag still being written?)");
  }
  database_->fail("cannot read or write the bag's tables");
}

void SqliteStatement::reset()
{
  // reset rewinds the statement for another run. Clearing sets every parameter back to NULL, so a
  // value bound for one row cannot carry into the next.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::column_type(int index) const
{
  return sqlite3_column_type(statement_, index);
}

int64_t SqliteStatement::column_int64(int index) const
{
  return sqlite3_column_int64(statement_, index);
}

std::string SqliteStatement::column_text(int index) const
{
  // The text is fetched before its byte count, the order in which sqlite's count describes that
  // same UTF-8 form. A NULL column gives a null pointer and so an empty string.
  const auto * text = sqlite3_column_text(statement_, index);
  const int size = sqlite3_column_bytes(statement_, index);
  return text ? std::string(reinterpret_cast<const char *>(text), static_cast<size_t>(size)) :
                std::string();
}

std::pair<const uint8_t *, size_t> SqliteStatement::column_blob(int index) const
{
  // An empty blob can come back as a null pointer with size 0. A size that is not positive is
  // clamped to 0 before the unsigned cast.
  const auto * data = static_cast<const uint8_t *>(sqlite3_column_blob(statement_, index));
  const int size = sqlite3_column_bytes(statement_, index);
  return {data, size > 0 ? static_cast<size_t>(size) : 0U};
}

}  // namespace detail
}  // namespace rosbag2_cpp
