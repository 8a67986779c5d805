// The page's speaker on the browser's audio thread: the game's square synthesiser
// (speaker.wasm) sounding the tone events the page posts, by the game's clock. Each message
// pairs the game's clock with the audio context's time at one moment of the page's thread,
// so a page that was busy for a while still places every tone where the game put it.
"use strict";

// A pairing further off than this is a new start (a pause, a stall of the audio device);
// smaller differences are jitter of the page's view of the audio time, taken up slowly.
const kJumpSeconds = 0.02;
const kNudge = 0.05;

class Speaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { wasm, lag } = options.processorOptions;
    this.lag = lag;
    this.offset = null;  // the game's clock minus the audio time
    this.exports = null;
    this.waiting = [];
    this.port.onmessage = (e) => (this.exports ? this.take(e.data) : this.waiting.push(e.data));
    WebAssembly.instantiate(wasm, { wasi_snapshot_preview1: { proc_exit() {} } }).then((r) => {
      this.exports = r.instance.exports;
      if (this.exports._initialize) this.exports._initialize();
      this.exports.SpeakerStart(sampleRate);
      for (const message of this.waiting) this.take(message);
      this.waiting = null;
    }).catch((e) => this.port.postMessage({ error: String(e) }));
  }

  take({ events, clock, time }) {
    const offset = clock - time;
    if (this.offset === null || Math.abs(offset - this.offset) > kJumpSeconds) {
      this.offset = offset;
    } else {
      this.offset += (offset - this.offset) * kNudge;
    }
    for (let i = 0; i + 3 < events.length; i += 4) {
      this.exports.SpeakerAdd(events[i], events[i + 1], events[i + 2], events[i + 3]);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.exports && this.offset !== null) {
      const at = this.exports.SpeakerRender(currentTime + this.offset - this.lag, out.length);
      out.set(new Float32Array(this.exports.memory.buffer, at, out.length));
    }
    return true;
  }
}

registerProcessor("speaker", Speaker);
