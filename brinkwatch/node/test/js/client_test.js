// SPDX-License-Identifier: Apache-2.0
// An independent client of the live view: Foxglove's own protocol client and message libraries.
// Usage: node client_test.js <port> <subprotocol> <expected scans JSON file> <count>
// Checks that every advertised schema parses, that an unknown subprotocol is refused, and that
// each scan received decodes equal to the one sent with that stamp. Prints "subscribed" once it
// listens, "PASS ..." at the end; exits non-zero with a reason otherwise.
"use strict";
const fs = require("fs");
const WebSocket = require("ws");
const { FoxgloveClient } = require("@foxglove/ws-protocol");
const { parse } = require("@foxglove/rosmsg");
const { MessageReader } = require("@foxglove/rosmsg2-serialization");

const [port, subprotocol, expectedFile, countText] = process.argv.slice(2);
const url = `ws://127.0.0.1:${port}/`;
const count = Number(countText);
const fail = (why) => { console.log(`FAIL ${why}`); process.exit(1); };
setTimeout(() => fail("timed out"), 60000).unref();

function refusedUnknownSubprotocol() {
  return new Promise((resolve) => {
    const ws = new WebSocket(url, ["foxglove.websocket.v2"]);
    ws.on("open", () => { ws.close(); resolve(false); });
    ws.on("unexpected-response", (_request, response) => resolve(response.statusCode === 400));
    ws.on("error", () => resolve(true));
  });
}

// The expected values come from JSON, where non-finite floats are the strings "nan", "inf", "-inf".
function number(value) {
  if (typeof value !== "string") return value;
  return value === "nan" ? NaN : value === "inf" ? Infinity : -Infinity;
}

function sameFloat(expected, got) {
  const a = number(expected);
  return Math.fround(a) === got || (Number.isNaN(a) && Number.isNaN(got));
}

function compare(sent, got) {
  for (const key of ["angle_min", "angle_max", "angle_increment", "time_increment", "scan_time",
    "range_min", "range_max"]) {
    if (!sameFloat(sent[key], got[key])) return `${key} ${got[key]} != ${sent[key]}`;
  }
  if (got.header.frame_id !== sent.frame_id) return `frame_id ${got.header.frame_id}`;
  if (got.header.stamp.nanosec !== sent.nanosec) return `nanosec ${got.header.stamp.nanosec}`;
  for (const key of ["ranges", "intensities"]) {
    if (got[key].length !== sent[key].length) return `${key} length ${got[key].length}`;
    for (let i = 0; i < sent[key].length; ++i) {
      if (!sameFloat(sent[key][i], got[key][i])) return `${key}[${i}] ${got[key][i]}`;
    }
  }
  return null;
}

async function main() {
  if (!(await refusedUnknownSubprotocol())) fail("an unknown subprotocol was accepted");
  const client = new FoxgloveClient({ ws: new WebSocket(url, [subprotocol]) });
  const readers = new Map();
  const received = new Map();
  let scanSubscription = null;
  client.on("error", (error) => fail(`client error ${error}`));
  client.on("serverInfo", (info) => {
    if (info.metadata?.ROS_DISTRO !== "humble") fail("serverInfo without ROS_DISTRO humble");
  });
  client.on("advertise", (channels) => {
    for (const channel of channels) {
      if (channel.encoding === "cdr") {
        if (channel.schemaEncoding !== "ros2msg") fail(`${channel.topic}: ${channel.schemaEncoding}`);
        let definitions;
        try {
          definitions = parse(channel.schema, { ros2: true });
        } catch (error) {
          fail(`${channel.topic}: schema does not parse: ${error}`);
        }
        if (definitions.length === 0) fail(`${channel.topic}: empty schema`);
        readers.set(channel.id, new MessageReader(definitions));
        console.log(`schema of ${channel.topic} (${channel.schemaName}) parses: ` +
          `${definitions.length} definitions`);
      } else {
        JSON.parse(channel.schema);
      }
      if (channel.schemaName === "sensor_msgs/msg/LaserScan") {
        scanSubscription = client.subscribe(channel.id);
        scanReader = readers.get(channel.id);
        console.log("subscribed");
      }
    }
  });
  let scanReader = null;
  const expected = JSON.parse(fs.readFileSync(expectedFile, "utf8"));
  const bySecond = new Map(expected.map((scan) => [scan.sec, scan]));
  client.on("message", ({ subscriptionId, data }) => {
    if (subscriptionId !== scanSubscription) return;
    const bytes = new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    const scan = scanReader.readMessage(bytes);
    const sent = bySecond.get(scan.header.stamp.sec);
    if (!sent) fail(`a scan stamped ${scan.header.stamp.sec} was never sent`);
    const difference = compare(sent, scan);
    if (difference) fail(`scan ${scan.header.stamp.sec}: ${difference}`);
    received.set(scan.header.stamp.sec, true);
    if (received.size >= count) {
      console.log(`PASS ${received.size} scans decoded equal to what was sent (${subprotocol})`);
      process.exit(0);
    }
  });
}

main().catch((error) => fail(error));
