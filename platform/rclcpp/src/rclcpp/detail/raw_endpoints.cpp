// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 Brinkwatch developers
// Licensed under the Apache License, Version 2.0

#include "rclcpp/detail/raw_endpoints.hpp"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dds/dds.h"
#include "rclcpp/exceptions.hpp"
#include "rclcpp/logger.hpp"
#include "wire/cdr_reader.hpp"
#include "wire/cdr_writer.hpp"
#include "wire/dds_qos.hpp"
#include "wire/serdata.hpp"
#include "wire/type_info.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

/// The DDS topic entity of one endpoint together with the sertype Cyclone settled on (interning
/// may replace ours with an equal one registered earlier).
struct Topic
{
  // Entity handle returned by dds_create_topic_sertype. It stays 0 until create_topic has
  // succeeded.
  dds_entity_t handle = 0;
  // RawWriter::write hands this pointer to create_serdata, so outgoing samples are built with the
  // sertype the topic actually uses.
  const ddsi_sertype * sertype = nullptr;
};

// The new sertype is passed by address, so Cyclone can swap the pointer for an equal one it
// already holds, and the returned Topic records whichever one it kept. On failure, no topic
// references the sertype, so it is unreffed here before an RCLError naming the topic and the
// return code is thrown.
Topic create_topic(dds_entity_t participant, const std::string & name, const std::string & type)
{
  ddsi_sertype * sertype = wire::create_sertype(type);
  const dds_entity_t topic =
    dds_create_topic_sertype(participant, name.c_str(), &sertype, nullptr, nullptr, nullptr);
  if (topic < 0) {
    // This is the only place this function drops the sertype reference. On success the reference
    // is not released here.
    ddsi_sertype_unref(sertype);
    throw exceptions::RCLError(
      "failed to create DDS topic '" + name + "': " + dds_strretcode(topic));
  }
  return {topic, sertype};
}

/// What a writer and a reader share: the participant they live in, the type they carry and the
/// topic entity. The topic goes when this does, after the endpoint that uses it.
struct EndpointTopic
{
  // Member initializers run before the body, so participant and members are set by the time
  // check_supported and create_topic use them. If either throws, the object was never fully
  // constructed, so the destructor does not run and no topic handle is deleted.
  EndpointTopic(
    std::shared_ptr<DomainParticipant> owner,
    const std::string & dds_topic_name,
    const rosidl_message_type_support_t * type_support)
  : participant(std::move(owner)),
    members(&wire::introspection_members(type_support)),
    name(dds_topic_name)
  {
    // Rejects unsupported message layouts before any DDS entity exists, so a throw here leaves
    // nothing to clean up.
    wire::check_supported(*members);
    topic = create_topic(participant->handle(), name, wire::dds_type_name(*members));
  }
  ~EndpointTopic()
  {
    // This runs when the Impl is destroyed, which happens after the RawWriter or RawReader
    // destructor body has already deleted the writer or reader. The endpoint therefore always goes
    // before the topic it uses.
    dds_delete(topic.handle);
  }
  EndpointTopic(const EndpointTopic &) = delete;
  EndpointTopic & operator=(const EndpointTopic &) = delete;

  // Holds the participant alive for as long as the topic and the endpoint built on it exist.
  std::shared_ptr<DomainParticipant> participant;
  // Introspection description of the message type. write, serialize and take all encode and decode
  // through it.
  const wire::MessageMembers * members;
  std::string name;
  Topic topic;
};

// If dds_get_guid fails, the value-initialized Guid is returned without being filled in.
Guid guid_of(dds_entity_t entity)
{
  dds_guid_t guid;
  Guid out{};
  if (dds_get_guid(entity, &guid) == DDS_RETCODE_OK) {
    // Copies exactly as many bytes as Guid holds from the DDS guid.
    std::memcpy(out.data(), guid.v, out.size());
  }
  return out;
}

uint64_t instance_handle_of(dds_entity_t entity)
{
  // The return code of dds_get_instance_handle is ignored, so a failed lookup yields this initial
  // 0.
  dds_instance_handle_t handle = 0;
  dds_get_instance_handle(entity, &handle);
  return handle;
}

// Copies the endpoint's USER_DATA QoS bytes into a string. The result is empty when there is no
// QoS or no user data.
std::string user_data_of(const dds_builtintopic_endpoint_t * endpoint)
{
  void * value = nullptr;
  size_t size = 0;
  std::string out;
  if (endpoint->qos != nullptr && dds_qget_userdata(endpoint->qos, &value, &size) && value) {
    out.assign(static_cast<const char *>(value), size);
  }
  // Called even when value stayed null, so every path frees whatever dds_qget_userdata allocated.
  dds_free(value);
  return out;
}

// Lists the handles of matched endpoints, growing the buffer until the whole list fits, then
// fetches each endpoint's user data. Example: with 20 matches, the first call with 16 slots
// returns 20, the buffer grows to 20, and the second call fits and ends the loop. An error return
// gives an empty vector.
template<typename ListFn, typename DataFn>
std::vector<std::string> matched_user_data(dds_entity_t entity, ListFn list, DataFn data)
{
  std::vector<dds_instance_handle_t> handles(16);
  while (true) {
    const dds_return_t n = list(entity, handles.data(), handles.size());
    if (n < 0) {
      return {};
    }
    // A count at or below the buffer size means the list is complete. A larger count is taken as
    // the full total, and the loop retries with that many slots.
    if (static_cast<size_t>(n) <= handles.size()) {
      handles.resize(static_cast<size_t>(n));
      break;
    }
    handles.resize(static_cast<size_t>(n));
  }
  std::vector<std::string> out;
  for (dds_instance_handle_t handle : handles) {
    dds_builtintopic_endpoint_t * endpoint = data(entity, handle);
    // An endpoint that unmatched between the list call and this lookup returns null and is
    // skipped, so the result can be shorter than the handle list.
    if (endpoint != nullptr) {
      out.push_back(user_data_of(endpoint));
      dds_builtintopic_free_endpoint(endpoint);
    }
  }
  return out;
}

// Current number of matched writers, or 0 when the status cannot be read.
size_t matched_publications_count(dds_entity_t reader)
{
  dds_subscription_matched_status_t status;
  return dds_get_subscription_matched_status(reader, &status) == DDS_RETCODE_OK ?
           status.current_count :
           0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct RawWriter::Impl
{
  Impl(
    std::shared_ptr<DomainParticipant> participant,
    const std::string & dds_topic_name,
    const rosidl_message_type_support_t * type_support)
  : endpoint(std::move(participant), dds_topic_name, type_support)
  {
  }

  // Listener trampoline: self is the Impl pointer that set_match_callback gave to
  // dds_create_listener. The callback runs while holding the mutex, so it cannot race with
  // set_match_callback replacing the function.
  static void on_publication_matched(
    dds_entity_t, const dds_publication_matched_status_t, void * self)
  {
    auto * impl = static_cast<Impl *>(self);
    std::lock_guard<std::mutex> lock(impl->match_callback_mutex);
    if (impl->match_callback) {
      impl->match_callback();
    }
  }

  // Declared first, so it is destroyed last, after the callback and its mutex.
  EndpointTopic endpoint;
  dds_entity_t writer = 0;
  std::mutex match_callback_mutex;
  std::function<void()> match_callback;
};

// Impl creates the topic first, then the writer is made in the participant's publisher. The third
// QoS argument is fixed to false, while readers take it from options.ignore_local_publications. If
// the writer cannot be created, the throw destroys impl_, which deletes the topic.
RawWriter::RawWriter(
  std::shared_ptr<DomainParticipant> participant,
  const std::string & dds_topic_name,
  const rosidl_message_type_support_t * type_support,
  const QoS & qos,
  const EndpointOptions & options)
: impl_(std::make_unique<Impl>(std::move(participant), dds_topic_name, type_support))
{
  const wire::DdsQos dds_qos = wire::make_endpoint_qos(qos, options.user_data, false);
  impl_->writer = dds_create_writer(
    impl_->endpoint.participant->publisher(), impl_->endpoint.topic.handle, dds_qos.get(), nullptr);
  if (impl_->writer < 0) {
    throw exceptions::RCLError(
      "failed to create DDS writer for '" + dds_topic_name + "': " + dds_strretcode(impl_->writer));
  }
}

RawWriter::~RawWriter()
{
  dds_delete(impl_->writer);
}

// Sizes the message first; a request header adds to the size when given. Sizes that do not fit the
// 32-bit serdata length are rejected. The message is then encoded straight into a serdata of
// exactly that size and handed to dds_writecdr.
void RawWriter::write(const void * message, const RequestHeader * header)
{
  const size_t size = wire::serialized_size(*impl_->endpoint.members, message, header != nullptr);
  if (size > UINT32_MAX) {
    throw exceptions::RCLError("message for '" + impl_->endpoint.name + "' is too large");
  }
  wire::CdrSerdata * sample =
    wire::create_serdata(impl_->endpoint.topic.sertype, static_cast<uint32_t>(size));
  wire::serialize(*impl_->endpoint.members, message, header, sample->bytes, size);
  const dds_return_t ret = dds_writecdr(impl_->writer, sample);  // takes over the reference
  if (ret < 0) {
    throw exceptions::RCLError(
      "failed to publish on '" + impl_->endpoint.name + "': " + dds_strretcode(ret));
  }
}

// Publishes bytes the caller says are already CDR, wrapped in a RawCdrSample. No size check or
// encoding happens here.
void RawWriter::write_serialized(const uint8_t * data, size_t size)
{
  const wire::RawCdrSample raw{data, size};
  const dds_return_t ret = dds_write(impl_->writer, &raw);
  if (ret < 0) {
    throw exceptions::RCLError(
      "failed to publish on '" + impl_->endpoint.name + "': " + dds_strretcode(ret));
  }
}

// Same sizing and encoding as write, but into a vector owned by the caller, with no DDS call at
// all.
std::vector<uint8_t> RawWriter::serialize(const void * message, const RequestHeader * header) const
{
  const size_t size = wire::serialized_size(*impl_->endpoint.members, message, header != nullptr);
  if (size > UINT32_MAX) {
    throw exceptions::RCLError("message for '" + impl_->endpoint.name + "' is too large");
  }
  std::vector<uint8_t> sample(size);
  wire::serialize(*impl_->endpoint.members, message, header, sample.data(), size);
  return sample;
}

// Swaps the stored function under the mutex, then replaces the writer's entire listener. The new
// listener is built around impl_ and gets the publication-matched hook only when the callback is
// non-empty. Passing an empty function therefore leaves the writer with a listener that has no
// matched hook. The temporary listener is deleted once it has been set.
void RawWriter::set_match_callback(std::function<void()> callback)
{
  const bool install = static_cast<bool>(callback);
  {
    std::lock_guard<std::mutex> lock(impl_->match_callback_mutex);
    impl_->match_callback = std::move(callback);
  }
  dds_listener_t * listener = dds_create_listener(impl_.get());
  if (install) {
    dds_lset_publication_matched(listener, &Impl::on_publication_matched);
  }
  dds_set_listener(impl_->writer, listener);
  dds_delete_listener(listener);
}

// Returns 0 when the status cannot be read.
size_t RawWriter::matched_count() const
{
  dds_publication_matched_status_t status;
  return dds_get_publication_matched_status(impl_->writer, &status) == DDS_RETCODE_OK ?
           status.current_count :
           0;
}

// A negative timeout is mapped to DDS_INFINITY and waits forever. Returns true when every matched
// reader has acknowledged, false on timeout, and throws on any other error code.
bool RawWriter::wait_for_acks(std::chrono::nanoseconds timeout) const
{
  const dds_duration_t limit = timeout.count() < 0 ? DDS_INFINITY : timeout.count();
  const dds_return_t result = dds_wait_for_acks(impl_->writer, limit);
  if (result == DDS_RETCODE_OK) {
    return true;
  }
  if (result == DDS_RETCODE_TIMEOUT) {
    return false;
  }
  throw exceptions::RCLError(
    "failed to wait for acknowledgements: " + std::string(dds_strretcode(result)));
}

// One user-data string per matched reader, in the order DDS lists them.
std::vector<std::string> RawWriter::matched_reader_user_data() const
{
  return matched_user_data(
    impl_->writer, dds_get_matched_subscriptions, dds_get_matched_subscription_data);
}

Guid RawWriter::guid() const
{
  return guid_of(impl_->writer);
}
uint64_t RawWriter::instance_handle() const
{
  return instance_handle_of(impl_->writer);
}
int32_t RawWriter::handle() const
{
  return impl_->writer;
}
const std::string & RawWriter::topic_name() const
{
  return impl_->endpoint.name;
}

// ---------------------------------------------------------------------------------------------

struct RawReader::Impl
{
  Impl(
    std::shared_ptr<DomainParticipant> participant,
    const std::string & dds_topic_name,
    const rosidl_message_type_support_t * type_support)
  : endpoint(std::move(participant), dds_topic_name, type_support)
  {
  }

  // Declared first, so the topic outlives the reader handle and the read condition.
  EndpointTopic endpoint;
  dds_entity_t reader = 0;
  // A read condition on any sample state. wait_entity hands this out, not the reader itself.
  dds_entity_t read_condition = 0;
  // A broken or hostile writer can send thousands of bad samples a second.
  LogThrottle malformed_warnings;

  /// Takes the next valid sample; the caller unrefs it.
  ddsi_serdata * take_valid(SampleInfo * info)
  {
    while (true) {
      ddsi_serdata * sample = nullptr;
      dds_sample_info_t si;
      // Takes at most one sample per pass. A zero return (nothing left) and a negative return
      // (error) both end the search with nullptr.
      if (dds_takecdr(reader, &sample, 1, &si, DDS_ANY_STATE) <= 0) {
        return nullptr;
      }
      if (!si.valid_data) {
        // Instance state changes (e.g. a writer left) carry no payload and no type.
        ddsi_serdata_unref(sample);
        continue;
      }
      // info is optional. When it is given, it is overwritten for every valid sample taken, not
      // only the one finally used.
      if (info != nullptr) {
        info->source_timestamp_ns = si.source_timestamp;
        info->publication_handle = si.publication_handle;
      }
      return sample;
    }
  }
};

// The reader lives in the participant's subscriber, with ignore_local_publications forwarded into
// the QoS. If the read condition fails, the reader must be deleted by hand because the destructor
// will not run. The throw then destroys impl_, and with it the topic.
RawReader::RawReader(
  std::shared_ptr<DomainParticipant> participant,
  const std::string & dds_topic_name,
  const rosidl_message_type_support_t * type_support,
  const QoS & qos,
  const EndpointOptions & options)
: impl_(std::make_unique<Impl>(std::move(participant), dds_topic_name, type_support))
{
  const wire::DdsQos dds_qos =
    wire::make_endpoint_qos(qos, options.user_data, options.ignore_local_publications);
  impl_->reader = dds_create_reader(
    impl_->endpoint.participant->subscriber(),
    impl_->endpoint.topic.handle,
    dds_qos.get(),
    nullptr);
  if (impl_->reader < 0) {
    throw exceptions::RCLError(
      "failed to create DDS reader for '" + dds_topic_name + "': " + dds_strretcode(impl_->reader));
  }
  impl_->read_condition = dds_create_readcondition(impl_->reader, DDS_ANY_STATE);
  if (impl_->read_condition < 0) {
    dds_delete(impl_->reader);
    throw exceptions::RCLError("failed to create a read condition for '" + dds_topic_name + "'");
  }
}

// Deletes the condition before the reader it is attached to. The topic goes afterwards, when impl_
// is destroyed.
RawReader::~RawReader()
{
  dds_delete(impl_->read_condition);
  dds_delete(impl_->reader);
}

// Keeps taking until one sample deserializes. Malformed samples are unreffed, logged through the
// throttle and skipped, so a single call can drain several bad samples. If it returns false after
// skipping some, info still holds the values of the last skipped sample.
bool RawReader::take(void * message, RequestHeader * header, SampleInfo * info)
{
  while (ddsi_serdata * sample = impl_->take_valid(info)) {
    // The cast relies on samples of this topic's sertype being CdrSerdata, which exposes the raw
    // bytes and their size.
    const auto * cdr = static_cast<const wire::CdrSerdata *>(sample);
    std::string error;
    const bool ok =
      wire::deserialize(*impl_->endpoint.members, cdr->bytes, cdr->size, message, header, error);
    // Unreffed before ok is checked, since message or error already holds everything needed from
    // the bytes.
    ddsi_serdata_unref(sample);
    if (ok) {
      return true;
    }
    warn_throttled(
      impl_->malformed_warnings,
      "dropped a malformed sample on topic '" + impl_->endpoint.name + "': " + error);
  }
  return false;
}

// Copies the raw CDR bytes into the caller's vector, reusing its storage. Nothing is deserialized,
// so malformed samples are not detected here.
bool RawReader::take_serialized(std::vector<uint8_t> & sample, SampleInfo * info)
{
  ddsi_serdata * taken = impl_->take_valid(info);
  if (taken == nullptr) {
    return false;
  }
  const auto * cdr = static_cast<const wire::CdrSerdata *>(taken);
  sample.assign(cdr->bytes, cdr->bytes + cdr->size);
  ddsi_serdata_unref(taken);
  return true;
}

size_t RawReader::matched_count() const
{
  return matched_publications_count(impl_->reader);
}

std::vector<std::string> RawReader::matched_writer_user_data() const
{
  return matched_user_data(
    impl_->reader, dds_get_matched_publications, dds_get_matched_publication_data);
}

// User data of the single matched writer with this handle, such as a SampleInfo publication_handle
// from take. Returns nullopt when that writer is not matched.
std::optional<std::string> RawReader::matched_writer_user_data(uint64_t publication_handle) const
{
  dds_builtintopic_endpoint_t * endpoint =
    dds_get_matched_publication_data(impl_->reader, publication_handle);
  if (endpoint == nullptr) {
    return std::nullopt;
  }
  std::string user_data = user_data_of(endpoint);
  dds_builtintopic_free_endpoint(endpoint);
  return user_data;
}

// Returns the read condition, which triggers whenever the reader holds samples in any state.
int32_t RawReader::wait_entity() const
{
  return impl_->read_condition;
}
Guid RawReader::guid() const
{
  return guid_of(impl_->reader);
}
uint64_t RawReader::instance_handle() const
{
  return instance_handle_of(impl_->reader);
}
int32_t RawReader::handle() const
{
  return impl_->reader;
}
const std::string & RawReader::topic_name() const
{
  return impl_->endpoint.name;
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> user_data_value(const std::string & user_data, const std::string & key)
{
  // Splits user_data on ';' and returns the value of the first item whose text before its first
  // '=' equals key. Example: for 'a=1;ab=2' and key 'ab', item 'a=1' fails the compare, 'ab=2'
  // matches, and '2' is returned. Items with no '=' are skipped.
  size_t start = 0;
  while (start < user_data.size()) {
    size_t end = user_data.find(';', start);
    if (end == std::string::npos) {
      end = user_data.size();
    }
    const std::string item = user_data.substr(start, end - start);
    const size_t equals = item.find('=');
    // Only the first '=' splits the item, so the returned value may itself contain '='.
    if (equals != std::string::npos && item.compare(0, equals, key) == 0 && equals == key.size()) {
      return item.substr(equals + 1);
    }
    // Skips the ';'. When end was the string size, start moves past the end and the loop stops.
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace rclcpp
