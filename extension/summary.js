// The view's flow: find the tab the user pointed at, read its live page
// (content.js), extract the title and article and summarise them with the
// module (core.js), show the result and mark the chosen
// sentences in the page. #summary holds the summary exactly as quillet-cli
// prints it (without its last line break) with data-state "done", or the
// reason there is none with data-state "error". The length class is kept
// in the extension's storage; nothing is kept of what was read. Each step
// leaves a performance mark (quillet-module when the module is ready,
// quillet-read, -extracted, -summarised, -marked) for the benchmark.
'use strict';

const MAX_TEXT_BYTES = 16 * 1024 * 1024;
const LENGTH_KEY = 'lengthClass';
const REQUEST_KEY = 'menuRequest';
const REQUEST_SECONDS = 30;

const $ = (id) => document.getElementById(id);
const ui = {
  title: $('title'), source: $('source'), length: $('length'), status: $('status'),
  progress: $('progress'), summary: $('summary'), keywords: $('keywords'), copy: $('copy'), open: $('open'),
  clear: $('clear'), allow: $('allow'), allowReason: $('allow-reason'),
};

let tab = null;        // the tab read
let read = null;       // {title, article} of what was read
let shown = null;      // the result on view
let source = null;     // where the page says it came from, until drawn
let runs = 0;          // the latest run; an older one's answer is dropped

class Refusal extends Error {}

function busy(message) {
  ui.summary.dataset.state = 'working';
  ui.status.textContent = message;
  ui.progress.hidden = false;
  document.body.setAttribute('aria-busy', 'true');
}

function idle() {
  ui.progress.hidden = true;
  document.body.removeAttribute('aria-busy');
}

function fail(message) {
  idle();
  shown = null;
  ui.status.textContent = '';
  ui.keywords.hidden = true;
  ui.summary.replaceChildren(message);
  ui.summary.dataset.state = 'error';
  ui.copy.disabled = true;
  ui.open.disabled = read === null;
}

// --- Which tab -------------------------------------------------------------------

// Waits for the user to grant access to origin; resolves whether granted.
function askForAccess(origin) {
  ui.allowReason.textContent = say('allowReason', origin);
  ui.allowReason.hidden = false;
  ui.allow.hidden = false;
  return new Promise((resolve) => {
    ui.allow.onclick = async () => {
      const granted = await api.permissions.request({ origins: [`${origin}/*`] });
      if (granted) {
        ui.allow.hidden = true;
        ui.allowReason.hidden = true;
      }
      resolve(granted);
    };
  });
}

// The tab open at address: one the extension may already read, else one
// it may read once the user grants access to its site.
async function tabAtAddress(address) {
  let url;
  try {
    url = new URL(address);
  } catch {
    throw new Refusal(say('badAddress', address));
  }
  const found = await tabReader.tabAt(url.href);
  if (found) return found;
  if (!/^https?:$/.test(url.protocol)) throw new Refusal(say('noTabAt', url.href));
  if (await api.permissions.contains({ origins: [`${url.origin}/*`] })) {
    throw new Refusal(say('noTabAt', url.href));
  }
  fail(say('needAccess', url.href));
  if (!await askForAccess(url.origin)) throw new Refusal(say('accessRefused', url.origin));
  busy(say('reading'));
  const granted = await tabReader.tabAt(url.href);
  if (!granted) throw new Refusal(say('noTabAt', url.href));
  return granted;
}

// {tab, selectionOnly}: the tab of the address, of the menu's request, or
// the active one; selection=1 in the address asks for the selection only.
async function chooseTab(params) {
  const selectionOnly = params.get('selection') === '1';
  if (params.has('url')) return { tab: await tabAtAddress(params.get('url')), selectionOnly };
  if (params.has('tab')) return { tab: await api.tabs.get(Number(params.get('tab'))), selectionOnly };
  const active = await tabReader.activeTab();
  if (!active) throw new Refusal(say('cannotReadUnknown'));
  tabReader.prepare(active);
  const request = await takeMenuRequest();
  return { tab: active, selectionOnly: request?.tabId === active.id && request.selection === true };
}

// The right-click menu's request, if one was just made (background.js
// leaves it in session storage); taken, so that it counts once.
async function takeMenuRequest() {
  try {
    const { [REQUEST_KEY]: request } = await api.storage.session.get(REQUEST_KEY);
    if (!request) return null;
    await api.storage.session.remove(REQUEST_KEY);
    return Date.now() - request.time < REQUEST_SECONDS * 1000 ? request : null;
  } catch {
    return null;
  }
}

// --- Reading and summarising ------------------------------------------------------

function utf8Length(text) {
  if (text.length * 3 <= MAX_TEXT_BYTES) return text.length;  // cannot be over
  return new TextEncoder().encode(text).length;
}

async function readPage(selectionOnly) {
  busy(tab.status === 'loading' ? say('stillLoading') : say('reading'));
  let page;
  try {
    page = await tabReader.read(tab, selectionOnly);
  } catch (error) {
    throw new Refusal(error.unreadable ? error.message : say('cannotReadOther', error.message));
  }
  if (!page) throw new Refusal(say('cannotReadUnknown'));
  if (page.tooLarge) throw new Refusal(say('tooLarge'));
  performance.mark('quillet-read');
  busy(say('extracting'));
  const extracted = await core.call('extractDocument', 'html', page.packed, page.url ?? tab.url ?? '');
  if (extracted.error !== undefined) {
    // The module refuses an article over the limit as quillet-cli does.
    if (/^the text read is too large/.test(extracted.error)) throw new Refusal(say('tooLarge'));
    throw new Refusal(say('cannotExtract', extracted.error));
  }
  const article = page.selection !== '' ? page.selection : extracted.text;
  if (utf8Length(article) > MAX_TEXT_BYTES) throw new Refusal(say('tooLarge'));
  performance.mark('quillet-extracted');
  read = { title: extracted.title ?? '', article };
  ui.title.textContent = read.title || say('untitled');
  source = extracted.source ?? null;
  if (!/\S/.test(article)) throw new Refusal(say('noArticle'));
}

// A date as ISO 8601 gives it ("2024-03-05", "2024-03-05T08:30:00+08:00"),
// in the view's language, on the day the page says (not moved to this
// device's time zone); as written when it is not a whole date.
function dateText(iso) {
  const day = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso);
  if (!day) return iso;
  const utc = Date.UTC(Number(day[1]), Number(day[2]) - 1, Number(day[3]));
  return new Intl.DateTimeFormat(say('textLanguage'), { dateStyle: 'long', timeZone: 'UTC' })
    .format(utc);
}

// Who wrote the page, where and when it was published, under the title:
// what the page says of itself (JSON-LD, meta tags, <time>, a byline), or
// nothing when it says none of these.
function showSource(source) {
  const parts = [];
  const authors = (source?.author ?? []).filter((name) => /\S/.test(name));
  if (authors.length > 0) {
    const names = authors.length === 1 ? authors[0]
      : new Intl.ListFormat(say('textLanguage'), { type: 'conjunction' }).format(authors);
    const by = document.createElement('span');
    by.className = 'author';
    by.textContent = say('sourceBy', names);
    parts.push(by);
  }
  if (source?.site) {
    const site = document.createElement('span');
    site.className = 'site';
    site.textContent = source.site;
    parts.push(site);
  }
  if (source?.published) {
    const time = document.createElement('time');
    time.className = 'published';
    time.dateTime = source.published;
    time.textContent = say('sourcePublished', dateText(source.published));
    parts.push(time);
  }
  ui.source.replaceChildren(...parts.flatMap((part, i) => (i === 0 ? [part] : [' · ', part])));
  ui.source.hidden = parts.length === 0;
}

// Why there is no summary, from the result's note codes.
function emptyReason(result) {
  const codes = new Set((result.notes ?? []).map((note) => note.code));
  if (codes.has('empty_article')) return say('noArticle');
  if (result.language == null || codes.has('no_language')) return say('noLanguage');
  if (result.sentences.length === 0 || codes.has('no_long_sentence')) return say('noLongSentence');
  return say('nothingFits');
}

// The chosen sentences as they stand in the article, in its order.
function chosenTexts(result) {
  return result.sentences.filter((s) => s.chosen).map((s) => (s.utf16_start == null
    ? s.text : result.article.slice(s.utf16_start, s.utf16_end)));
}

// The quotation marks the summary leaves off a quoted sentence.
const QUOTES = /^[“‘"'「『]+|[”’"'」』]+$/gu;

// The summary, each chosen sentence a link into the page; the element's
// text stays the summary's exactly.
function drawSummary(result) {
  const parts = [];
  let at = 0;
  result.sentences.filter((s) => s.chosen).forEach((sentence, i) => {
    let text = sentence.text;
    let start = result.summary.indexOf(text, at);
    if (start < 0) {
      text = text.replace(QUOTES, '');
      start = result.summary.indexOf(text, at);
    }
    if (start < 0 || text === '') return;
    if (start > at) parts.push(result.summary.slice(at, start));
    const link = document.createElement('span');
    link.className = 'sentence';
    link.tabIndex = 0;
    link.setAttribute('role', 'button');
    link.dataset.index = i;
    link.textContent = text;
    parts.push(link);
    at = start + text.length;
  });
  parts.push(result.summary.slice(at));
  ui.summary.replaceChildren(...parts);
}

async function markPage(result) {
  try {
    const found = await tabReader.mark(tab, chosenTexts(result));
    ui.clear.disabled = false;
    return found;
  } catch {
    return -1;
  }
}

async function summarise() {
  const run = ++runs;
  busy(say('summarising'));
  const summarised = core.call('summarize', {
    title: read.title, article: read.article, length_class: Number(ui.length.value), schema: 2,
  });
  // Drawn while the worker summarises: the first date or list formatted in
  // a view loads the browser's data for the language.
  if (source !== null) {
    showSource(source);
    source = null;
  }
  const result = await summarised;
  if (run !== runs) return;
  performance.mark('quillet-summarised');
  if (result.error !== undefined) throw new Refusal(String(result.error.message ?? result.error));
  if (result.summary === '') {
    await tabReader.clear(tab).catch(() => {});
    fail(emptyReason(result));
    return;
  }
  shown = result;
  drawSummary(result);
  ui.keywords.textContent = say('keywords', result.keywords.join(' '));
  ui.keywords.hidden = result.keywords.length === 0;
  const found = await markPage(result);
  if (run !== runs) return;
  performance.mark('quillet-marked');
  const chosen = result.sentences.filter((s) => s.chosen).length;
  ui.status.textContent = say('statusLine', result.article_length, result.summary_length)
    + (found >= 0 && found < chosen ? ` ${say('someUnmarked', chosen - found)}` : '')
    + (found < 0 ? ` ${say('marksFailed')}` : '');
  ui.copy.disabled = false;
  ui.open.disabled = false;
  idle();
  ui.summary.dataset.state = 'done';
}

async function guarded(step) {
  try {
    await step();
  } catch (error) {
    fail(error instanceof Refusal ? error.message : say('failed', String(error?.message ?? error)));
  }
}

// --- Commands --------------------------------------------------------------------

async function copySummary() {
  try {
    await navigator.clipboard.writeText(shown.summary);
    ui.status.textContent = say('copied');
  } catch {
    getSelection().selectAllChildren(ui.summary);
    ui.status.textContent = document.execCommand('copy') ? say('copied') : say('copyFailed');
  }
}

// Hands the title and article to the bundled page in a new tab, through
// the extension's session storage (memory only, never written to disk).
async function openInQuillet() {
  const key = `handoff-${crypto.randomUUID()}`;
  try {
    await api.storage.session.set({
      [key]: { title: read.title, article: read.article, length_class: Number(ui.length.value) },
    });
  } catch {
    ui.status.textContent = say('openFailed');
    return;
  }
  await api.tabs.create({ url: api.runtime.getURL(`index.html#${key}`) });
}

function wireCommands() {
  ui.length.addEventListener('change', () => {
    api.storage.local.set({ [LENGTH_KEY]: Number(ui.length.value) });
    if (read && /\S/.test(read.article)) guarded(summarise);
  });
  ui.copy.addEventListener('click', copySummary);
  ui.open.addEventListener('click', openInQuillet);
  ui.clear.addEventListener('click', async () => {
    await tabReader.clear(tab).catch(() => {});
    ui.clear.disabled = true;
  });
  const reveal = (event) => {
    const link = event.target.closest('.sentence');
    if (link) tabReader.reveal(tab, Number(link.dataset.index)).catch(() => {});
  };
  ui.summary.addEventListener('click', reveal);
  ui.summary.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      reveal(event);
    }
  });
}

// The length asked for by address, else the one remembered, else the first.
async function chooseLength(params) {
  const stored = (await api.storage.local.get(LENGTH_KEY).catch(() => ({})))[LENGTH_KEY];
  const asked = params.has('length_class') ? Number(params.get('length_class')) : stored;
  ui.length.value = String([0, 1, 2, 3].includes(asked) ? asked : 0);
}

// The steps that wait on the browser overlap: the module is compiled
// (core.js began it) and the remembered length read while the tab is
// found and read.
async function start() {
  translatePage();
  wireCommands();
  const params = new URLSearchParams(location.search);
  // Opened by address, or in a tab where a popup was refused: a page.
  document.documentElement.classList.toggle('page', params.has('url') || params.has('tab'));
  const lengthChosen = chooseLength(params);
  await guarded(async () => {
    busy(say('reading'));
    const chosen = await chooseTab(params);
    tab = chosen.tab;
    await readPage(chosen.selectionOnly);
    await lengthChosen;
    await summarise();
  });
}

start();
