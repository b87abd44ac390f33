// Runs inside the game's module: the page's sound. The game mixes its clips on the main thread
// between frames (web/page_sound.h) and hands each block here; an AudioWorklet plays the blocks
// as they come, on the browser's audio thread (a ScriptProcessorNode where there is no
// AudioWorklet). Browsers start audio only inside a tap: start() runs at the first one.
var kickaboutAudio = {
  rate: 44100,
  ahead: 0.06,    // seconds of sound handed over ahead of the speaker: a slow frame leaves no gap
  ctx: null,
  node: null,
  sent: 0,        // frames handed over since `since` (the context's time then)
  since: 0,
  queue: [],      // the ScriptProcessorNode's blocks
  // The worklet's processor: the blocks it is given, played in turn; silence when there are none.
  processor: "class KickaboutOut extends AudioWorkletProcessor {" +
    " constructor() { super(); this.blocks = []; this.at = 0;" +
    "  this.port.onmessage = (e) => this.blocks.push(e.data); }" +
    " process(inputs, outputs) { var out = outputs[0], n = out[0].length;" +
    "  for (var i = 0; i < n; ++i) { var b = this.blocks[0], v = 0;" +
    "   if (b) { v = b[this.at++]; if (this.at >= b.length) { this.blocks.shift(); this.at = 0; } }" +
    "   for (var c = 0; c < out.length; ++c) out[c][i] = v; }" +
    "  return true; } }" +
    " registerProcessor('kickabout-out', KickaboutOut);",

  start: function () {
    var self = kickaboutAudio;
    if (self.ctx) {
      if (self.ctx.state !== 'running') self.ctx.resume().catch(function () {});
      return;
    }
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      self.ctx = new Ctx({ sampleRate: self.rate, latencyHint: 'interactive' });
    } catch (e) {
      return;
    }
    var ready = function (node) {
      node.connect(self.ctx.destination);
      self.node = node;
      self.sent = 0;
      self.since = self.ctx.currentTime;
    };
    if (self.ctx.audioWorklet && typeof AudioWorkletNode !== 'undefined') {
      var url = URL.createObjectURL(new Blob([self.processor], { type: 'text/javascript' }));
      self.ctx.audioWorklet.addModule(url).then(function () {
        ready(new AudioWorkletNode(self.ctx, 'kickabout-out', { outputChannelCount: [2] }));
      }).catch(function (e) { err('sound: no AudioWorklet (' + e + '); an older way plays it'); self.older(ready); });
    } else {
      self.older(ready);
    }
    self.ctx.resume().catch(function () {});
  },
  // Browsers without AudioWorklet: the same blocks through a ScriptProcessorNode.
  older: function (ready) {
    var self = kickaboutAudio;
    if (!self.ctx.createScriptProcessor) return;
    var node = self.ctx.createScriptProcessor(1024, 0, 2);
    var at = 0;
    node.onaudioprocess = function (e) {
      var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
      for (var i = 0; i < l.length; ++i) {
        var b = self.queue[0], v = 0;
        if (b) { v = b[at++]; if (at >= b.length) { self.queue.shift(); at = 0; } }
        l[i] = r[i] = v;
      }
    };
    ready(node);
  },
  // How many frames the game should mix now: enough to stay `ahead` of what is playing.
  wanted: function () {
    var self = kickaboutAudio;
    if (!self.node || self.ctx.state !== 'running') return 0;
    var played = (self.ctx.currentTime - self.since) * self.rate;
    if (self.sent < played) { self.sent = 0; self.since = self.ctx.currentTime; played = 0; }  // it ran dry
    var want = Math.ceil(self.ahead * self.rate - (self.sent - played));
    return want > 0 ? Math.min(want, self.rate) : 0;
  },
  // A block of n mono frames at `ptr` in the module's memory.
  push: function (ptr, n) {
    var self = kickaboutAudio;
    if (!self.node || n <= 0) return;
    var block = HEAPF32.slice(ptr >> 2, (ptr >> 2) + n);
    if (self.node.port) self.node.port.postMessage(block, [block.buffer]);
    else self.queue.push(block);
    self.sent += n;
  },
};
Module['kickaboutAudio'] = kickaboutAudio;
