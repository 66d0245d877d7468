// The WebAssembly module, for the view: on the view's own thread for the
// inputs of an ordinary page, and in a worker (the page's worker.js beside
// quillet.js and quillet.wasm) for long ones, so that a long article never
// blocks the view. call(method, ...args) resolves to the module's answer
// or rejects with its message.
//
// The view loads quillet.js and this script first, before its style and
// its other scripts, and the module here starts at once: a worker's start
// took longer than the page's reading on a first press, and the module
// compiles in a few milliseconds (its functions compile when first
// called). The worker starts only for the first long input; where the
// module cannot start here, every call goes to the worker.
'use strict';

const core = (() => {
  // Inputs up to this many characters are worked on here: some tens of
  // milliseconds of the view's thread at most (a summary of 256K
  // characters about 60 ms, the main-text rules on a tree of 768K some
  // 40 ms). A news page's tree is often over 256K characters (a fifth of
  // the development pages), its article seldom.
  const HERE_LIMITS = { extractDocument: 768 * 1024 };
  const HERE_LIMIT = 256 * 1024;
  const here = typeof createQuillet === 'function' ? createQuillet({}).catch(() => null)
    : Promise.resolve(null);
  let worker = null;
  let nextId = 0;
  const pending = new Map();

  function failAll(message) {
    for (const { reject } of pending.values()) reject(new Error(message));
    pending.clear();
    worker = null;
  }

  function start() {
    worker = new Worker('worker.js');
    worker.onmessage = ({ data }) => {
      const waiting = pending.get(data.id);
      if (!waiting) return;
      pending.delete(data.id);
      if (data.error) waiting.reject(new Error(data.error.message));
      else waiting.resolve(data.result);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(event.message || 'worker failed');
    };
  }

  function inWorker(method, args) {
    if (!worker) start();
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      worker.postMessage({ id, method, args });
    });
  }

  // The characters of the texts a call hands over.
  function size(args) {
    return args.reduce((total, arg) => total + (typeof arg === 'string' ? arg.length
      : (arg?.title?.length ?? 0) + (arg?.article?.length ?? 0)), 0);
  }

  async function call(method, ...args) {
    const module = await here;
    if (module === null || size(args) > (HERE_LIMITS[method] ?? HERE_LIMIT)) return inWorker(method, args);
    if (method === 'load') return module.version;
    // A turn of the view's loop first, so that what it shows meanwhile is drawn.
    await new Promise((resolve) => { setTimeout(resolve, 0); });
    return module[method](...args);
  }

  return Object.freeze({ call });
})();

// The performance mark is the benchmark's.
core.call('load').then(() => performance.mark('quillet-module'), () => {});
