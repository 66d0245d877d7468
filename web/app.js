// The page's behaviour. Summaries are made by the WebAssembly module in a
// worker (worker.js), so that nothing typed or opened leaves the page and a
// long article never blocks it; once the module is ready the page sets
// globalThis.quillet to the module's API, each call returning a promise.
// The page's texts are English or Chinese (after the browser, or the
// switch); messages come from the result's note codes, never from the
// core's English texts. Choices and the last 20 results are kept in this
// browser's localStorage only. Plain script, no library.
'use strict';

(() => {
  const TEXTS = {
    en: {
      skip: 'Skip to the summary',
      tagline: 'Summaries of Chinese and English articles',
      switchTo: '中文',
      switchLang: 'zh-CN',
      inputsHeading: 'Article',
      titleLabel: 'Title',
      titlePlaceholder: 'The headline (optional: its words weigh more)',
      articleLabel: 'Article',
      articlePlaceholder: 'Paste or type a Chinese or English article, open a file, or try a sample.',
      sampleChinese: 'Chinese sample',
      sampleEnglish: 'English sample',
      openFile: 'Open a file…',
      clear: 'Clear',
      titleLine: 'A file’s first line is its title',
      fileHint: 'You can also drop a file onto the page: text in any encoding, a web page, '
        + 'or a DOCX, ODT or EPUB document.',
      lengthLabel: 'Length of the summary',
      lengths: ['Up to 200 characters', 'Up to 300 characters', 'Up to 400 characters',
        'Up to 500 characters'],
      lengthHint: 'Characters as Chinese counts them: two English letters, digits or spaces make one.',
      start: 'Summarize',
      startHint: 'Ctrl+Enter summarizes.',
      undo: 'Undo',
      cleared: 'The title and the article were cleared.',
      sampleLoaded: 'A sample replaced the title and the article.',
      recentRestored: 'A recent result replaced the title and the article.',
      fileOpened: (name) => `Opened ${name}; it replaced the title and the article.`,
      fileNamed: (name) => `Opened ${name}.`,
      documentOpened: (name, format) =>
        `Opened ${name} (${format}); its title and text replaced the title and the article.`,
      formats: {
        html: 'web page', docx: 'Word document', odt: 'OpenDocument text', epub: 'EPUB book',
      },
      undone: 'Undone.',
      resultHeading: 'Summary',
      summaryLabel: 'Summary',
      summaryPlaceholder: 'The summary appears here.',
      running: 'Summarizing…',
      loadingModule: 'Loading…',
      copy: 'Copy',
      download: 'Download',
      status: (article, summary) =>
        `Article: ${article} characters; summary: ${summary} characters.`,
      detailsHeading: 'Analysis',
      keywordsHeading: 'Keywords',
      termsHeading: 'Leading terms',
      markedHeading: 'The article as Quillet read it',
      scoreHint: 'A sentence’s score is 1 plus the counts of the six leading terms it holds, '
        + 'lowered for numbering and questions; the best that fit the length are chosen.',
      chosenOnly: 'Chosen sentences only',
      noResult: 'No summary yet.',
      sentenceCount: (n, k) => `${n} sentences, ${k} of them chosen (marked).`,
      noSentences: 'No sentences.',
      scorePrefix: 'score ',
      chosenPrefix: 'chosen: ',
      termCount: (term, count) => `${term}: ${count}`,
      recentHeading: 'Recent results',
      recentHint: 'The last 20, kept in this browser only.',
      recentNone: 'None yet.',
      forget: 'Forget them',
      forgotten: 'The recent results were forgotten.',
      untitled: '(no title)',
      privacy: 'Summaries are made on this device: nothing you type or open leaves the page.',
      dropOverlay: 'Drop the file to open it',
      copied: 'The summary was copied.',
      copyFailed: 'Could not copy: select the summary and copy it by hand.',
      summaryFile: 'summary',
      notes: {
        empty_article: 'The article is empty: type or paste one, open a file, or try a sample.',
        no_language: 'Quillet did not recognise the language. An article is Chinese when it '
          + 'holds the character 的, else English when it holds the letter e; any other has no summary.',
        no_long_sentence: 'No sentence is long enough for a summary: a sentence needs 15 bytes, '
          + 'that is 8 Chinese characters or 15 letters.',
        nothing_fits: 'No sentence fits into the chosen length: choose a longer one.',
        replaced_characters: (n) => `${n} characters that Quillet cannot hold were replaced by similar ones or blanks.`,
        cut_off_input: 'The file ends inside a character (was it cut off?); that character was left out.',
        guessed_encoding: 'The file is not UTF-8, so it was read as GB18030 (GBK).',
        not_text: 'The file is not text that Quillet reads: UTF-8, GB18030 (GBK), or UTF-16 with a byte-order mark.',
        too_large: 'The file is too large: the limit is 16 MiB.',
        document_too_large: 'The document is too large: the limit is 64 MiB.',
        document_reader_failed: 'The page could not load document.js, which reads documents: '
          + 'connect to the network and try again.',
        document_pdf: 'PDF files need the command line or the server: summarize them with '
          + 'quillet-cli, or send them to quillet-server’s API (POST /v1/summarize, Content-Type '
          + 'application/pdf); both use pdftotext (package poppler-utils). The page reads no PDF '
          + 'and sends nothing anywhere.',
        document_bomb: 'The document was refused: it would decompress to more than 64 MiB '
          + '(a possible zip bomb).',
        document_entities: 'The document was refused: it declares XML entities '
          + '(a possible entity expansion attack).',
        document_refused: (detail) => `The document could not be read: ${detail}.`,
        nul_byte: 'The input holds a NUL character, which no text holds: is it a text file?',
        unreadable: 'The file could not be read.',
        refused: 'Quillet refused the input.',
        module_failed: 'The summarizer could not be started in this browser.',
        unknown: (code) => (code === 'unknown' ? 'Quillet made a note on the input.' : `Quillet made a note (${code}).`),
      },
    },
    zh: {
      skip: '跳到摘要',
      tagline: '中英文文章的摘要',
      switchTo: 'English',
      switchLang: 'en',
      inputsHeading: '文章',
      titleLabel: '标题',
      titlePlaceholder: '文章标题（可不填；标题中的词更重要）',
      articleLabel: '内容',
      articlePlaceholder: '粘贴或输入一篇中文或英文文章，或打开文件，或试试例文。',
      sampleChinese: '例文二 4千字',
      sampleEnglish: '例文三 英文',
      openFile: '打开文件…',
      clear: '清空',
      titleLine: '文件的第一行是标题',
      fileHint: '也可以把文件拖到此页：任何编码的文本，或网页、DOCX、ODT、EPUB 文档。',
      lengthLabel: '摘要长度',
      lengths: ['<200字 英文x2', '<300字 英文x2', '<400字 英文x2', '<500字 英文x2'],
      lengthHint: '字：中文字数；英文x2：英文文章的字符数可多一倍。',
      start: '开始摘要',
      startHint: 'Ctrl+Enter 开始摘要。',
      undo: '撤销',
      cleared: '标题和内容已清空。',
      sampleLoaded: '例文替换了标题和内容。',
      recentRestored: '最近的一条结果替换了标题和内容。',
      fileOpened: (name) => `已打开 ${name}，替换了标题和内容。`,
      fileNamed: (name) => `已打开 ${name}。`,
      documentOpened: (name, format) => `已打开 ${name}（${format}），以其标题和正文替换了标题和内容。`,
      formats: {
        html: '网页', docx: 'Word 文档', odt: 'OpenDocument 文本', epub: 'EPUB 电子书',
      },
      undone: '已撤销。',
      resultHeading: '摘要',
      summaryLabel: '摘要',
      summaryPlaceholder: '摘要将显示在这里。',
      running: '正在摘要…',
      loadingModule: '正在加载…',
      copy: '复制',
      download: '下载',
      status: (article, summary) => `原文${article}字，摘要${summary}字`,
      detailsHeading: '分析',
      keywordsHeading: '关键词',
      termsHeading: '主要词语',
      markedHeading: 'Quillet 读到的文章',
      scoreHint: '句子的得分为 1 加上它所含六个主要词语的次数，以数字开头或为问句者降低；'
        + '在长度之内选得分最高的句子。',
      chosenOnly: '只看入选的句子',
      noResult: '尚未摘要。',
      sentenceCount: (n, k) => `共 ${n} 句，其中 ${k} 句入选摘要（已标出）。`,
      noSentences: '没有句子。',
      scorePrefix: '得分 ',
      chosenPrefix: '入选：',
      termCount: (term, count) => `${term}：${count} 次`,
      recentHeading: '最近的结果',
      recentHint: '最近 20 条，只保存在此浏览器中。',
      recentNone: '还没有。',
      forget: '全部忘记',
      forgotten: '最近的结果已删除。',
      untitled: '（无标题）',
      privacy: '摘要在本机生成：您输入或打开的内容不会离开此页。',
      dropOverlay: '松开鼠标即可打开文件',
      copied: '摘要已复制。',
      copyFailed: '无法复制，请选中摘要后手动复制。',
      summaryFile: '摘要',
      notes: {
        empty_article: '文章是空的：请输入或粘贴文章，打开文件，或试试例文。',
        no_language: '无法识别文章的语言。含“的”字的文章是中文，否则含字母 e 的是英文；其他文章无法摘要。',
        no_long_sentence: '没有足够长的句子可以摘要：一句至少 15 个字节，即 8 个汉字或 15 个字母。',
        nothing_fits: '没有句子能放进所选的长度，请选择更长的一项。',
        replaced_characters: (n) => `有 ${n} 个无法处理的字符，已换成相近的字符或空格。`,
        cut_off_input: '文件在一个字符的中间结束（可能被截断），该字符已舍去。',
        guessed_encoding: '此文件不是 UTF-8，已按 GB18030（GBK）读取。',
        not_text: '此文件不是 Quillet 能读的文本：UTF-8、GB18030（GBK），或带字节顺序标记的 UTF-16。',
        too_large: '文件太大：上限为 16 MiB。',
        document_too_large: '文档太大：上限为 64 MiB。',
        document_reader_failed: '此页无法加载读取文档的 document.js：请联网后重试。',
        document_pdf: 'PDF 文件需要命令行或服务器：请用 quillet-cli 摘要，或发送到 quillet-server 的 API'
          + '（POST /v1/summarize，Content-Type 为 application/pdf）；两者都用 pdftotext'
          + '（poppler-utils 软件包）。此页不读 PDF，也不向任何地方发送文件。',
        document_bomb: '此文档被拒绝：解压后会超过 64 MiB（可能是 zip 炸弹）。',
        document_entities: '此文档被拒绝：它声明了 XML 实体（可能是实体扩展攻击）。',
        document_refused: (detail) => `无法读取此文档：${detail}。`,
        nul_byte: '输入含有 NUL 字符，文本中不会有这种字符：这是文本文件吗？',
        unreadable: '无法读取此文件。',
        refused: 'Quillet 拒绝了此输入。',
        module_failed: '无法在此浏览器中启动摘要程序。',
        unknown: (code) => (code === 'unknown' ? 'Quillet 对输入有一条提示。' : `Quillet 有一条提示（${code}）。`),
      },
    },
  };

  // Larger files are refused before they are read into the page: text
  // files, and documents (web pages, DOCX, ODT, EPUB).
  const MAX_FILE_BYTES = 16 * 1024 * 1024;
  const MAX_DOCUMENT_BYTES = 64 * 1024 * 1024;
  // What is read of a file to tell a document from text.
  const SNIFF_BYTES = 1024;
  const TERMS_SHOWN = 10;
  const RECENT_KEPT = 20;
  // An article larger than this is not kept with its recent result.
  const RECENT_ARTICLE_CHARS = 100000;
  const PREFS_KEY = 'quillet-prefs';
  const RECENT_KEY = 'quillet-recent';

  const $ = (id) => document.getElementById(id);
  const ui = {
    title: $('title'), length: $('length'), article: $('article'), summary: $('summary'),
    start: $('start'), clear: $('clear'), sampleChinese: $('sample-chinese'),
    sampleEnglish: $('sample-english'), openFile: $('open-file'), file: $('file'),
    titleLine: $('title-line'), copy: $('copy'), download: $('download'), status: $('status'),
    messages: $('messages'), progress: $('progress'), result: $('result'),
    keywords: $('keywords'), terms: $('terms'), sentenceCount: $('sentence-count'),
    marked: $('marked'), chosenOnly: $('chosen-only'), undoBar: $('undo-bar'),
    undoText: $('undo-text'), undo: $('undo'), recentList: $('recent-list'),
    forget: $('forget'), language: $('language'), version: $('version'),
    dropOverlay: $('drop-overlay'),
  };
  // The commands a run disables.
  const commands = [ui.start, ui.clear, ui.sampleChinese, ui.sampleEnglish, ui.openFile];

  // --- Kept choices -------------------------------------------------------------

  function readStored(key, fallback) {
    try {
      return JSON.parse(localStorage.getItem(key)) ?? fallback;
    } catch {
      return fallback;
    }
  }

  // Storage may be full or switched off; the page works on without it.
  function store(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
      return true;
    } catch {
      return false;
    }
  }

  const prefs = readStored(PREFS_KEY, {});
  const savePrefs = () => store(PREFS_KEY, prefs);

  const browserLanguage = (navigator.languages?.[0] ?? navigator.language ?? '')
    .toLowerCase().startsWith('zh') ? 'zh' : 'en';
  let language = TEXTS[prefs.language] ? prefs.language : browserLanguage;
  let text = TEXTS[language];

  function applyLanguage() {
    text = TEXTS[language];
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = text[element.dataset.text];
    }
    for (const element of document.querySelectorAll('[data-placeholder]')) {
      element.placeholder = text[element.dataset.placeholder];
    }
    text.lengths.forEach((caption, i) => { ui.length.options[i].textContent = caption; });
    ui.language.textContent = text.switchTo;
    ui.language.lang = text.switchLang;
    redraw();
  }

  // --- The module, in its worker --------------------------------------------------

  // The self-contained page carries the worker's script and the .wasm
  // bytes in its own elements; the served page has them as files.
  const inlineWorker = $('quillet-worker');
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function call(method, args, transfer = []) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      worker.postMessage({ id, method, args }, transfer);
    });
  }

  function failAll(message) {
    for (const { reject } of pending.values()) reject(new Error(message));
    pending.clear();
  }

  function startWorker() {
    let wasmBinary = null;
    if (inlineWorker) {
      const script = new Blob([inlineWorker.textContent], { type: 'text/javascript' });
      worker = new Worker(URL.createObjectURL(script));
      wasmBinary = Uint8Array.from(atob($('quillet-wasm').textContent.trim()), (c) => c.charCodeAt(0));
    } else {
      worker = new Worker('worker.js');
    }
    worker.onmessage = ({ data }) => {
      const waiting = pending.get(data.id);
      if (!waiting) return;
      pending.delete(data.id);
      if (data.error) waiting.reject(Object.assign(new Error(data.error.message), { fromModule: true }));
      else waiting.resolve(data.result);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(event.message || 'worker failed');
    };
    const id = nextId++;
    const loaded = new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    worker.postMessage({ id, method: 'load', wasmBinary }, wasmBinary ? [wasmBinary.buffer] : []);
    return loaded;
  }

  const asBytes = (bytes) => (bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
  const extractDocument = (kind, packed) => call('extractDocument', [String(kind), String(packed)]);

  // The module's API as the page offers it: the same members, each call
  // answered by the worker.
  function publicApi(version) {
    return Object.freeze({
      version,
      summarize: (input) => call('summarize', [input]),
      summarizeFile: (bytes, options = {}) => call('summarizeFile', [asBytes(bytes), options]),
      extractDocument,
      samples: () => call('samples', []),
    });
  }

  let ready = null;
  let samples = null;

  function loadSamples() {
    samples ??= call('samples', []);
    return samples;
  }

  // --- Results, whatever their schema ------------------------------------------

  const STATUS = /(\d+)字，摘要(\d+)字/;
  // The notes that say why there is no summary.
  const EMPTY_SUMMARY_CODES = new Set(['empty_article', 'no_language', 'no_long_sentence', 'nothing_fits']);

  // A result of either schema as the page draws it: schema 2 as it is, a
  // --json object (schema 1) turned into the same shape without offsets.
  function normalize(result, articleSent) {
    if ('article_length' in result) {
      return {
        ...result,
        notes: (result.notes ?? []).map(noteCode).filter((code) => code !== null),
      };
    }
    const [, articleLength = '0', summaryLength = '0'] = STATUS.exec(result.status ?? '') ?? [];
    const chosen = new Set((result.summary_rows ?? []).map(([sentence, key]) =>
      `${999999 - Number(key)}\u0000${sentence}`));
    const sentences = (result.sentences ?? [])
      .map(([sentence, score, position]) => ({
        index: Number(position),
        text: sentence,
        score: Number(score),
        chosen: chosen.has(`${position}\u0000${sentence}`),
      }))
      .sort((a, b) => a.index - b.index);
    const keywords = (result.keywords ?? '').replace(/^[^：]*：/, '').trim();
    return {
      language: result.language,
      summary: result.summary,
      article_length: Number(articleLength),
      summary_length: Number(summaryLength),
      article: articleSent,
      keywords: keywords === '' ? [] : keywords.split(/\s+/),
      terms: (result.terms ?? []).map(([term, count]) => ({ term, count: Number(count) })),
      sentences,
      replaced: result.replaced ?? 0,
      notes: (result.notes ?? []).map(noteCode).filter((code) => code !== null),
    };
  }

  // The code of a note that came as the command line's English line (a
  // result without codes); a line about the summary itself is left to
  // outcomeCodes, which tells it from the result.
  function noteCode(note) {
    if (typeof note === 'object' && note !== null) return note.code;
    const line = String(note);
    if (/^no summary/.test(line)) return null;
    if (/cut off/i.test(line)) return 'cut_off_input';
    if (/replaced/i.test(line)) return 'replaced_characters';
    if (/read as GB18030/.test(line)) return 'guessed_encoding';
    return 'unknown';
  }

  // The codes of the outcome: the result's own notes, and those the page
  // can tell from the result when the module gave none.
  function outcomeCodes(view) {
    const codes = [...view.notes];
    const add = (code) => { if (!codes.includes(code)) codes.push(code); };
    if (view.language == null) {
      add(/\S/.test(view.article ?? '') ? 'no_language' : 'empty_article');
    } else if (view.sentences.length === 0) {
      add('no_long_sentence');
    } else if (view.summary === '') {
      add('nothing_fits');
    }
    if (view.replaced > 0) add('replaced_characters');
    // Either reason for no language says it all.
    if (codes.includes('empty_article')) return codes.filter((c) => c !== 'no_language');
    return codes;
  }

  function noteText(code, view) {
    const note = Object.hasOwn(text.notes, code) ? text.notes[code] : null;
    if (code === 'replaced_characters') return note(view?.replaced ?? 0);
    return typeof note === 'string' ? note : text.notes.unknown(code);
  }

  // A refusal by the module becomes one of the page's codes: its own code
  // when it gives one, else the code of its English line.
  function refusalCode(error) {
    if (!error?.fromModule) return 'module_failed';
    if (typeof error.code === 'string' && Object.hasOwn(text.notes, error.code)) return error.code;
    const message = String(error.message ?? '');
    if (/NUL/.test(message)) return 'nul_byte';
    if (/cut off/i.test(message)) return 'cut_off_input';
    if (/too large/i.test(message)) return 'too_large';
    if (/not UTF-8|GB18030 text|UTF-16|byte-order/i.test(message)) return 'not_text';
    return 'refused';
  }

  // Code point offsets (schema 2) as offsets into a JavaScript string.
  function utf16Offsets(article) {
    const offsets = [];
    let unit = 0;
    for (const character of article) {
      offsets.push(unit);
      unit += character.length;
    }
    offsets.push(unit);
    return offsets;
  }

  // --- Drawing -----------------------------------------------------------------------

  let shown = null;  // {view, codes, extra} of the result on the page
  let messageLines = [];

  function element(tag, className, content) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (content !== undefined) made.textContent = content;
    return made;
  }

  // Messages are kept as functions of the page's texts, so that a switch
  // of language redraws them.
  function showMessages(lines) {
    messageLines = lines;
    ui.messages.replaceChildren(...lines.map(({ kind, say }) => element('p', kind, say(text))));
  }

  function growSummary() {
    ui.summary.style.height = 'auto';
    ui.summary.style.height = `${ui.summary.scrollHeight + 2}px`;
  }

  function setSummary(value) {
    ui.summary.value = value;
    updateSummaryCommands();
    growSummary();
  }

  function updateSummaryCommands() {
    const empty = ui.summary.value === '';
    ui.copy.disabled = empty;
    ui.download.disabled = empty;
  }

  function drawTerms(terms) {
    const leading = terms.slice(0, TERMS_SHOWN);
    const most = Math.max(1, ...leading.map(({ count }) => count));
    ui.terms.replaceChildren(...leading.map(({ term, count }) => {
      const item = element('li');
      const name = element('span', 'term', term);
      name.title = term;
      const track = element('span', 'track');
      const bar = element('span', 'bar');
      bar.style.width = `${(100 * count) / most}%`;
      track.append(bar);
      item.append(name, track, element('span', 'count', String(count)));
      return item;
    }));
  }

  function sentenceElement(sentence, content) {
    const wrap = element(sentence.chosen ? 'mark' : 'span', 'sentence');
    wrap.dataset.index = sentence.index;
    const score = element('span', 'score');
    score.append(element('span', 'visually-hidden',
      sentence.chosen ? text.chosenPrefix + text.scorePrefix : text.scorePrefix), String(sentence.score));
    wrap.append(content, score);
    return wrap;
  }

  // The article with its sentences in place, or (chosen only, or without
  // offsets) the sentences one by one.
  function drawMarked(view) {
    const { sentences } = view;
    const hasOffsets = typeof view.article === 'string'
      && sentences.every((s) => Number.isInteger(s.start) && Number.isInteger(s.end));
    ui.marked.classList.toggle('list', ui.chosenOnly.checked || !hasOffsets);
    if (ui.chosenOnly.checked || !hasOffsets) {
      const list = element('ol');
      for (const sentence of sentences) {
        if (ui.chosenOnly.checked && !sentence.chosen) continue;
        const item = element('li');
        item.append(sentenceElement(sentence, sentence.text));
        list.append(item);
      }
      ui.marked.replaceChildren(list);
    } else {
      const { article } = view;
      const units = utf16Offsets(article);
      const at = (point) => units[Math.min(point, units.length - 1)];
      const parts = [];
      let done = 0;
      for (const sentence of [...sentences].sort((a, b) => a.start - b.start)) {
        const start = at(sentence.start);
        const end = at(sentence.end);
        if (start < done) continue;  // overlapping stretches: keep the first
        if (start > done) parts.push(article.slice(done, start));
        parts.push(sentenceElement(sentence, article.slice(start, end)));
        done = end;
      }
      parts.push(article.slice(done));
      ui.marked.replaceChildren(...parts);
    }
    const first = ui.marked.querySelector('mark');
    ui.marked.scrollTop = first ? first.offsetTop - ui.marked.clientTop - 8 : 0;
  }

  function markContentLanguage(resultLanguage) {
    const lang = { chinese: 'zh-CN', english: 'en' }[resultLanguage];
    for (const part of [ui.summary, ui.keywords, ui.terms, ui.marked]) {
      if (lang) part.lang = lang;
      else part.removeAttribute('lang');
    }
  }

  function drawDetails() {
    if (!shown) {
      ui.status.textContent = '';
      ui.keywords.replaceChildren();
      ui.terms.replaceChildren();
      ui.marked.replaceChildren();
      ui.sentenceCount.textContent = text.noResult;
      return;
    }
    const { view } = shown;
    ui.status.textContent = view.article_length == null ||
        (view.language == null && view.article_length === 0)
      ? '' : text.status(view.article_length, view.summary_length);
    ui.keywords.replaceChildren(...view.keywords.map((keyword) => element('li', '', keyword)));
    drawTerms(view.terms);
    drawMarked(view);
    const chosen = view.sentences.filter((s) => s.chosen).length;
    ui.sentenceCount.textContent = view.sentences.length === 0
      ? text.noSentences : text.sentenceCount(view.sentences.length, chosen);
  }

  function redraw() {
    drawDetails();
    showMessages(messageLines);
    if (!undoState) ui.undoBar.hidden = true;
    else ui.undoText.textContent = undoState.say(text);
    drawRecent();
  }

  // Brings the result into view (on a phone it is below the inputs) and
  // moves the focus to the summary, or to the message that explains why
  // there is none.
  function revealResult() {
    const box = ui.result.getBoundingClientRect();
    if (box.top < 0 || box.top > window.innerHeight - 120) {
      ui.result.scrollIntoView({ block: 'start' });
    }
    const target = ui.summary.value !== '' ? ui.summary : ui.result;
    target.focus({ preventScroll: true });
  }

  function showResult(view, extraLines = []) {
    const codes = outcomeCodes(view);
    shown = { view };
    setSummary(view.summary);
    markContentLanguage(view.language);
    drawDetails();
    showMessages([
      ...extraLines,
      ...codes.map((code) => ({
        kind: EMPTY_SUMMARY_CODES.has(code) ? 'error' : 'note',
        say: () => noteText(code, view),
      })),
    ]);
    remember(view);
    revealResult();
  }

  function showRefusal(error, extraLines = []) {
    if (!error?.fromModule) console.error(error);
    const code = refusalCode(error);
    shown = null;
    setSummary('');
    drawDetails();
    showMessages([...extraLines, { kind: 'error', say: (t) => t.notes[code] }]);
    revealResult();
  }

  // --- Runs --------------------------------------------------------------------------

  let running = false;

  async function run(work) {
    if (running) return;
    running = true;
    for (const command of commands) command.disabled = true;
    document.body.setAttribute('aria-busy', 'true');
    ui.progress.hidden = false;
    showMessages([]);
    try {
      await ready;
      await work();
    } catch (error) {
      showRefusal(error);
    } finally {
      running = false;
      for (const command of commands) command.disabled = false;
      ui.progress.hidden = true;
      document.body.removeAttribute('aria-busy');
    }
  }

  // A refusal the module answers with {error} (a bad value, a file it
  // cannot read) goes the way of one it throws.
  function refused(result) {
    if (result?.error === undefined) return result;
    const { message = result.error, code } = typeof result.error === 'object' ? result.error : {};
    throw Object.assign(new Error(message), { fromModule: true, code });
  }

  // Summarises what the title and article boxes hold.
  async function summarizeBoxes() {
    const article = ui.article.value;
    const result = refused(await call('summarize', [{
      title: ui.title.value,
      article,
      length_class: Number(ui.length.value),
      schema: 2,
    }]));
    const view = normalize(result, article);
    // The article as read is the box's own text with LF line breaks.
    showResult(view);
  }

  function summarizeTyped() {
    return run(summarizeBoxes);
  }

  // The first line that holds more than blanks, as the module cuts it:
  // the title, and the text that follows its line.
  function splitTitleLine(decoded) {
    const match = /^(?:[ \t\u3000]*\n)*[ \t\u3000]*([^\n]*?[^\s\u3000][^\n]*?)[ \t\u3000]*(?:\n|$)/.exec(decoded);
    if (!match) return { title: '', article: decoded };
    return { title: match[1], article: decoded.slice(match[0].length) };
  }

  // The file's text as the module reads it with encoding auto (a
  // byte-order mark, else UTF-8 when well formed, else GB18030), for the
  // article box when the result does not carry the article as read.
  function decodeFile(bytes) {
    const starts = (...prefix) => prefix.every((byte, i) => bytes[i] === byte);
    let decoded;
    if (starts(0xff, 0xfe)) decoded = new TextDecoder('utf-16le').decode(bytes);
    else if (starts(0xfe, 0xff)) decoded = new TextDecoder('utf-16be').decode(bytes);
    else if (starts(0x84, 0x31, 0x95, 0x33)) decoded = new TextDecoder('gb18030').decode(bytes.subarray(4));
    else {
      try {
        decoded = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch {
        decoded = new TextDecoder('gb18030').decode(bytes);
      }
    }
    return decoded.replace(/\r\n?/g, '\n');
  }

  // The bytes of a file or a part of it; a file that cannot be read (gone,
  // changed, not allowed) is refused as unreadable.
  async function bytesOf(blob) {
    try {
      return new Uint8Array(await blob.arrayBuffer());
    } catch (error) {
      throw Object.assign(new Error(String(error?.message ?? error)), { fromModule: true, code: 'unreadable' });
    }
  }

  // A text file, read by the module as quillet-cli reads one.
  async function summarizeTextFile(file) {
    const opened = { kind: 'note', say: (t) => t.fileNamed(file.name) };
    if (file.size > MAX_FILE_BYTES) {
      showMessages([{ kind: 'error', say: (t) => t.notes.too_large }]);
      revealResult();
      return;
    }
    const bytes = await bytesOf(file);
    const titleLine = ui.titleLine.checked;
    const before = snapshot();
    const decoded = decodeFile(bytes);
    const split = titleLine ? splitTitleLine(decoded) : { title: '', article: decoded };
    let result;
    try {
      result = refused(await call('summarizeFile', [bytes, {
        length_class: Number(ui.length.value),
        title_line: titleLine,
        encoding: 'auto',
        schema: 2,
      }]));
    } catch (error) {
      showRefusal(error, [opened]);
      return;
    }
    const view = normalize(result, split.article);
    ui.title.value = split.title;
    ui.article.value = typeof result.article === 'string' ? result.article : split.article;
    offerUndo(before, (t) => t.fileOpened(file.name));
    showResult(view);
  }

  // --- Documents ----------------------------------------------------------------------

  // document.js reads web pages and DOCX, ODT and EPUB files with the
  // browser's parsers; the page loads it only when one is opened, so that
  // a first visit does not pay for it. The one-file page carries it in an
  // inert element.
  let documentReader = null;

  function loadDocumentReader() {
    documentReader ??= new Promise((resolve, reject) => {
      const inline = $('quillet-document');
      const script = document.createElement('script');
      script.src = inline
        ? URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' }))
        : 'document.js';
      script.onload = () => {
        if (inline) URL.revokeObjectURL(script.src);
        resolve(globalThis.QuilletDocument);
      };
      script.onerror = () => {
        documentReader = null;
        script.remove();
        reject(new Error('document.js could not be loaded'));
      };
      document.head.append(script);
    });
    return documentReader;
  }

  // Whether head, the first bytes of a file, holds nothing but blanks
  // (after a UTF-8 byte-order mark).
  function allBlank(head) {
    let at = head[0] === 0xef && head[1] === 0xbb && head[2] === 0xbf ? 3 : 0;
    while (at < head.length && ' \t\n\r\f'.includes(String.fromCharCode(head[at]))) at += 1;
    return at === head.length;
  }

  // What the first bytes of a file say, before anything is loaded for it:
  // "pdf", "document" when it may be a web page or an archive (a first
  // non-blank "<", the zip signature, the name of a web page, or blanks
  // to the end of head in a longer file; more than document.js takes,
  // never less), else "text".
  function firstGuess(head, name, size) {
    const starts = (prefix, at = 0) =>
      [...prefix].every((c, i) => head[at + i] === c.charCodeAt(0));
    if (starts('%PDF-')) return 'pdf';
    if (starts('PK\x03\x04') || /\.(html?|xhtml)$/i.test(name)) return 'document';
    if (allBlank(head)) return head.length < size ? 'document' : 'text';
    let at = starts('\xef\xbb\xbf') ? 3 : 0;
    while (' \t\n\r\f'.includes(String.fromCharCode(head[at]))) at += 1;
    return starts('<', at) ? 'document' : 'text';
  }

  // A document's refusal in the page's words: the module's and
  // document.js's reasons are English lines.
  function documentRefusal(reason) {
    if (/zip bomb/.test(reason)) return (t) => t.notes.document_bomb;
    if (/XML entities/.test(reason)) return (t) => t.notes.document_entities;
    if (/^too large/.test(reason)) return (t) => t.notes.document_too_large;
    return (t) => t.notes.document_refused(reason.replace(/\.$/, ''));
  }

  function showDocumentRefusal(file, say) {
    shown = null;
    setSummary('');
    drawDetails();
    showMessages([{ kind: 'note', say: (t) => t.fileNamed(file.name) }, { kind: 'error', say }]);
    revealResult();
  }

  // A web page or a DOCX, ODT or EPUB file (head: its first bytes): its
  // tree built here (the parsers need the window), its title and text
  // extracted by the module in the worker, put into the boxes, then
  // summarised as typed. False when it is text after all.
  async function summarizeDocument(file, head) {
    let reader;
    try {
      reader = await loadDocumentReader();
    } catch {
      showDocumentRefusal(file, (t) => t.notes.document_reader_failed);
      return true;
    }
    // The first bytes tell, unless they are all blanks: then what follows.
    let sample = head;
    if (head.length < file.size && allBlank(head) && file.size <= MAX_DOCUMENT_BYTES) {
      sample = await bytesOf(file);
    }
    if (reader.sniff(sample, file.name, '') === 'text') return false;
    if (file.size > MAX_DOCUMENT_BYTES) {
      showDocumentRefusal(file, (t) => t.notes.document_too_large);
      return true;
    }
    const bytes = sample.length === file.size ? sample : await bytesOf(file);
    // Formats by content and name, as quillet-cli finds them in a file:
    // the type a browser gives a file is a guess from its name.
    const read = await reader.read({ extractDocument }, bytes, file.name, '');
    if (read.format === 'text') return false;
    if (read.error !== undefined) {
      showDocumentRefusal(file, documentRefusal(String(read.error)));
      return true;
    }
    const before = snapshot();
    ui.title.value = read.title;
    ui.article.value = read.text;
    const format = read.format;
    offerUndo(before, (t) => t.documentOpened(file.name, t.formats[format] ?? format));
    await summarizeBoxes();
    return true;
  }

  // A file opened or dropped: a document by its content or name, else
  // text as ever. PDF is refused without loading anything.
  function summarizeFile(file) {
    return run(async () => {
      const head = await bytesOf(file.slice(0, SNIFF_BYTES));
      const guess = firstGuess(head, file.name, file.size);
      if (guess === 'pdf') {
        showDocumentRefusal(file, (t) => t.notes.document_pdf);
        return;
      }
      if (guess === 'document' && await summarizeDocument(file, head)) return;
      await summarizeTextFile(file);
    });
  }

  // --- Clear, samples and undo --------------------------------------------------

  // The inputs before the last Clear, sample or file, while the boxes still
  // hold what that action put there.
  let undoState = null;

  function snapshot() {
    return { title: ui.title.value, article: ui.article.value };
  }

  function offerUndo(before, say) {
    undoState = { before, after: snapshot(), say };
    ui.undoText.textContent = say(text);
    ui.undoBar.hidden = false;
  }

  function undoIsCurrent() {
    return undoState !== null
      && ui.title.value === undoState.after.title && ui.article.value === undoState.after.article;
  }

  function undo() {
    if (!undoIsCurrent() || running) return false;
    ui.title.value = undoState.before.title;
    ui.article.value = undoState.before.article;
    undoState = null;
    ui.undoBar.hidden = true;
    showMessages([{ kind: 'note', say: (t) => t.undone }]);
    ui.article.focus();
    return true;
  }

  function clearFields() {
    if (running) return;
    const before = snapshot();
    ui.article.value = '';
    ui.title.value = '';
    setSummary('');
    shown = null;
    drawDetails();
    showMessages([]);
    offerUndo(before, (t) => t.cleared);
    ui.title.focus();
  }

  async function loadSample(name) {
    if (running) return;
    // No run meanwhile: it would summarise what the sample is about to
    // replace.
    running = true;
    try {
      await ready;
      const sample = (await loadSamples())[name];
      const before = snapshot();
      ui.title.value = sample.title;
      ui.article.value = sample.article;
      setSummary('');
      showMessages([]);
      offerUndo(before, (t) => t.sampleLoaded);
    } catch (error) {
      showRefusal(error);
    } finally {
      running = false;
    }
  }

  // --- Recent results ---------------------------------------------------------------

  let recent = readStored(RECENT_KEY, []);
  if (!Array.isArray(recent)) recent = [];

  function remember(view) {
    if (view.summary === '') return;
    const entry = {
      time: Date.now(),
      title: ui.title.value,
      summary: view.summary,
      length: Number(ui.length.value),
      article: ui.article.value.length <= RECENT_ARTICLE_CHARS ? ui.article.value : null,
    };
    recent = [entry, ...recent].slice(0, RECENT_KEPT);
    // When storage is full the oldest go first, then the articles.
    while (!store(RECENT_KEY, recent) && recent.length > 1) recent.pop();
    drawRecent();
  }

  function drawRecent() {
    const format = new Intl.DateTimeFormat(document.documentElement.lang,
      { dateStyle: 'short', timeStyle: 'short' });
    if (recent.length === 0) {
      ui.recentList.replaceChildren(element('li', 'none', text.recentNone));
    } else {
      ui.recentList.replaceChildren(...recent.map((entry, i) => {
        const item = element('li');
        const button = element('button', 'link');
        button.type = 'button';
        button.dataset.recent = i;
        button.append(element('span', 'recent-title', entry.title || text.untitled),
          element('span', 'recent-summary', entry.summary.slice(0, 80)));
        item.append(button, element('span', 'recent-time', format.format(entry.time)));
        return item;
      }));
    }
    ui.forget.disabled = recent.length === 0;
  }

  function restoreRecent(i) {
    const entry = recent[i];
    if (!entry || running) return;
    const before = snapshot();
    ui.title.value = entry.title;
    if (entry.article !== null) ui.article.value = entry.article;
    if (entry.length >= 0 && entry.length <= 3) ui.length.value = String(entry.length);
    shown = null;
    drawDetails();
    setSummary(entry.summary);
    showMessages([]);
    offerUndo(before, (t) => t.recentRestored);
    revealResult();
  }

  function forgetRecent() {
    recent = [];
    try {
      localStorage.removeItem(RECENT_KEY);
    } catch {
      // nothing was kept
    }
    drawRecent();
    showMessages([{ kind: 'note', say: (t) => t.forgotten }]);
  }

  // --- Copy and download ---------------------------------------------------------

  function summaryFileName() {
    const base = ui.title.value.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, ' ').trim().slice(0, 80);
    return `${base || text.summaryFile}.txt`;
  }

  function downloadSummary() {
    const url = URL.createObjectURL(new Blob([ui.summary.value], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = summaryFileName();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The clipboard API needs a secure context; elsewhere the selection is
  // copied the older way.
  async function copySummary() {
    try {
      await navigator.clipboard.writeText(ui.summary.value);
      showMessages([{ kind: 'note', say: (t) => t.copied }]);
      return;
    } catch {
      // fall through
    }
    ui.summary.select();
    const copied = document.execCommand('copy');
    ui.copy.focus();
    showMessages([copied ? { kind: 'note', say: (t) => t.copied } : { kind: 'error', say: (t) => t.copyFailed }]);
  }

  // --- Files dropped onto the page ---------------------------------------------------

  const carriesFiles = (event) => Array.from(event.dataTransfer?.types ?? []).includes('Files');
  let dragDepth = 0;

  function wireDropTarget() {
    document.addEventListener('dragenter', (event) => {
      if (!carriesFiles(event)) return;
      dragDepth += 1;
      ui.dropOverlay.hidden = false;
    });
    document.addEventListener('dragleave', (event) => {
      if (!carriesFiles(event)) return;
      dragDepth = Math.max(0, dragDepth - 1);
      if (dragDepth === 0) ui.dropOverlay.hidden = true;
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
      dragDepth = 0;
      ui.dropOverlay.hidden = true;
      const file = event.dataTransfer?.files?.[0];
      if (!file) return;
      event.preventDefault();
      summarizeFile(file);
    });
  }

  // --- Start-up ------------------------------------------------------------------------

  function wireCommands() {
    ui.start.addEventListener('click', summarizeTyped);
    ui.clear.addEventListener('click', clearFields);
    ui.sampleChinese.addEventListener('click', () => loadSample('chinese'));
    ui.sampleEnglish.addEventListener('click', () => loadSample('english'));
    ui.openFile.addEventListener('click', () => ui.file.click());
    ui.file.addEventListener('change', () => {
      const file = ui.file.files[0];
      ui.file.value = '';
      if (file) summarizeFile(file);
    });
    ui.undo.addEventListener('click', undo);
    ui.copy.addEventListener('click', copySummary);
    ui.download.addEventListener('click', downloadSummary);
    ui.summary.addEventListener('input', () => {
      updateSummaryCommands();
      growSummary();
    });
    ui.length.addEventListener('change', () => {
      prefs.length = Number(ui.length.value);
      savePrefs();
    });
    ui.titleLine.addEventListener('change', () => {
      prefs.titleLine = ui.titleLine.checked;
      savePrefs();
    });
    ui.chosenOnly.addEventListener('change', () => {
      prefs.chosenOnly = ui.chosenOnly.checked;
      savePrefs();
      if (shown) drawMarked(shown.view);
    });
    ui.language.addEventListener('click', () => {
      language = language === 'zh' ? 'en' : 'zh';
      prefs.language = language;
      savePrefs();
      applyLanguage();
    });
    ui.recentList.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-recent]');
      if (button) restoreRecent(Number(button.dataset.recent));
    });
    ui.forget.addEventListener('click', forgetRecent);
    // Ctrl+Z in a box first takes back a Clear, sample or file, while the
    // box holds what that put there; after that the box's own undo.
    for (const box of [ui.title, ui.article]) {
      box.addEventListener('keydown', (event) => {
        if (event.key.toLowerCase() === 'z' && (event.ctrlKey || event.metaKey)
            && !event.shiftKey && undo()) {
          event.preventDefault();
        }
      });
    }
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      summarizeTyped();
    });
    window.addEventListener('resize', growSummary);
    wireDropTarget();
  }

  function restorePrefs() {
    if (Number.isInteger(prefs.length) && prefs.length >= 0 && prefs.length <= 3) {
      ui.length.value = String(prefs.length);
    }
    ui.titleLine.checked = prefs.titleLine === true;
    ui.chosenOnly.checked = prefs.chosenOnly === true;
  }

  restorePrefs();
  applyLanguage();
  wireCommands();
  document.body.setAttribute('aria-busy', 'true');
  ready = startWorker()
    .then((version) => {
      ui.version.textContent = `v${version}`;
      globalThis.quillet = publicApi(version);
      document.dispatchEvent(new CustomEvent('quillet-ready'));
    })
    .catch((error) => {
      console.error(error);
      showMessages([{ kind: 'error', say: (t) => t.notes.module_failed }]);
      throw error;
    })
    .finally(() => document.body.removeAttribute('aria-busy'));
  ready.catch(() => {});

  // Offline after one visit, and installable: only where a service worker
  // may run (https or localhost), not from the disk.
  if (!inlineWorker && 'serviceWorker' in navigator && window.isSecureContext
      && location.protocol.startsWith('http')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }
})();
