// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#ifndef SQLITE_DATABASE_HPP_
#define SQLITE_DATABASE_HPP_

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace rosbag2_cpp
{
namespace detail
{

class SqliteDatabase;

/// A prepared statement; every failure throws std::runtime_error naming the database file.
class SqliteStatement
{
public:
  SqliteStatement(SqliteDatabase & database, const std::string & sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement && other) noexcept
  : database_(other.database_), statement_(std::exchange(other.statement_, nullptr))
  {
  }
  SqliteStatement(const SqliteStatement &) = delete;
  SqliteStatement & operator=(const SqliteStatement &) = delete;
  SqliteStatement & operator=(SqliteStatement &&) = delete;

  void bind(int index, int64_t value);
  void bind(int index, const std::string & value);
  void bind_blob(int index, const uint8_t * data, size_t size);
  /// Runs to the next row: true for a row, false when done.
  bool step();
  void reset();

  int column_type(int index) const;
  int64_t column_int64(int index) const;
  std::string column_text(int index) const;
  /// The blob's bytes, valid until the next step() or reset().
  std::pair<const uint8_t *, size_t> column_blob(int index) const;

private:
  SqliteDatabase * database_;
  sqlite3_stmt * statement_ = nullptr;
};

/// One sqlite3 file. Errors name the file.
class SqliteDatabase
{
public:
  enum class Mode { kReadOnly, kCreate };

  SqliteDatabase(const std::string & path, Mode mode);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase &) = delete;
  SqliteDatabase & operator=(const SqliteDatabase &) = delete;

  void execute(const std::string & sql);
  SqliteStatement prepare(const std::string & sql)
  {
    return SqliteStatement(*this, sql);
  }

  const std::string & path() const
  {
    return path_;
  }
  sqlite3 * handle()
  {
    return db_;
  }
  /// Throws std::runtime_error "<path>: <what>: <sqlite's message>".
  [[noreturn]] void fail(const std::string & what) const;

private:
  std::string path_;
  sqlite3 * db_ = nullptr;
};

}  // namespace detail
}  // namespace rosbag2_cpp

#endif  // SQLITE_DATABASE_HPP_
