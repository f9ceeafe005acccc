// SPDX-License-Identifier: Apache-2.0
// A client that subscribes to every channel of the live view and, with "stall", stops reading at
// its first message: its socket is paused, as a frozen viewer's would be; with "read" it reads on.
// Usage: node slow_client.js <port> stall|read
// Prints "stopped reading" or "reading" at its first message and stays until killed.
"use strict";
const WebSocket = require("ws");

const [port, mode] = process.argv.slice(2);
let first = true;
const ws = new WebSocket(`ws://127.0.0.1:${port}/`, ["foxglove.websocket.v1"]);
ws.on("message", (data, isBinary) => {
  if (isBinary) {
    if (first) console.log(mode === "stall" ? "stopped reading" : "reading");
    first = false;
    if (mode === "stall") ws.pause();
    return;
  }
  const message = JSON.parse(data.toString());
  if (message.op === "advertise") {
    ws.send(JSON.stringify({
      op: "subscribe",
      subscriptions: message.channels.map((channel) => ({ id: channel.id, channelId: channel.id })),
    }));
  }
});
ws.on("error", (error) => { console.log(`FAIL ${error}`); process.exit(1); });
setInterval(() => {}, 1000);
