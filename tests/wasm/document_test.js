// The JavaScript module's extractDocument under Node, held to the host
// build's quillet-cli --show-text and --show-source: a web page (with the
// JSON-LD and meta tags that say where it came from) and a DOCX
// file, each written
// once as a tree from which the test makes both the file that quillet-cli
// reads and the packed form that the page's parsers hand the module (the
// serialised trees of src/documents/doc_tree.h, the members of
// src/documents/packed_document.h), give the same title and text. Malformed,
// hostile and oversized packed input is answered with a message.
// QUILLET_JS names the module, QUILLET_CLI the command line.

'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const createQuillet = require(process.env.QUILLET_JS);
const cli = process.env.QUILLET_CLI;
const quilletPromise = createQuillet();

// A tree is [name, {attribute: value}, ...children], a child a tree or a
// string of text.
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
const VOID = new Set(['meta', 'link', 'br', 'img']);

function markup([name, attributes, ...children]) {
  const open = '<' + name + Object.entries(attributes)
      .map(([key, value]) => ` ${key}="${escape(value)}"`).join('') + '>';
  if (VOID.has(name)) return open;
  // A script's text is raw text in HTML: no references in it.
  const text = name === 'script' ? (child) => child : escape;
  return open + children.map((child) => typeof child === 'string' ? text(child) : markup(child))
      .join('') + `</${name}>`;
}

// The serialised tree as document.js builds it from the browser's DOM:
// local names, every attribute, text as it is.
function packed([name, attributes, ...children]) {
  const local = (qualified) => qualified.replace(/^.*:/, '');
  return '\x01' + local(name) + Object.entries(attributes)
      .map(([key, value]) => '\x02' + local(key) + '\x03' + value).join('') + '\x04' +
      children.map((child) => typeof child === 'string' ? child : packed(child)).join('') + '\x05';
}

const PARAGRAPHS = [
  'Port Alden opened its first solar ferry service on Monday with two electric boats. ' +
      'The crossing takes fifteen minutes & the fare equals a bus ticket.',
  'Officials expect the solar ferry to carry three thousand people every day, "more in summer".',
  '临江市今天开通了第一条智慧公交线路。市民说，智慧公交的速度比普通公交快很多。',
];

const PAGE = ['html', {lang: 'en'},
  ['head', {},
    ['meta', {charset: 'utf-8'}],
    ['meta', {property: 'og:title', content: 'Solar ferry opens'}],
    ['meta', {name: 'author', content: 'A meta author, trusted less than JSON-LD'}],
    ['script', {type: 'application/ld+json'}, JSON.stringify({
      '@context': 'https://schema.org', '@type': 'NewsArticle', headline: 'Solar ferry opens',
      author: [{'@type': 'Person', name: 'Ana Ruiz'}, {'@type': 'Person', name: '李明'}],
      datePublished: '2024-03-05T08:30:00+08:00',
      publisher: {'@type': 'Organization', name: 'Alden News'}})],
    ['title', {}, 'Solar ferry opens | Alden News']],
  ['body', {},
    ['nav', {class: 'menu'},
      ['ul', {}, ...['Home', 'City', 'Sport', 'Weather'].map((item) =>
        ['li', {}, ['a', {href: '/' + item.toLowerCase()}, item]])]],
    ['article', {},
      ['h1', {}, 'Solar ferry opens'],
      ...PARAGRAPHS.map((paragraph) => ['p', {}, paragraph])],
    ['aside', {class: 'related'}, ['a', {href: '/x'}, 'Ten things to do in Alden this weekend']],
    ['footer', {}, 'Copyright Alden News. All rights reserved.']]];

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const DOCX = {
  '[Content_Types].xml': ['Types', {xmlns: 'http://schemas.openxmlformats.org/package/2006/content-types'},
    ['Override', {PartName: '/word/document.xml', ContentType: 'application/vnd.openxmlformats-' +
                  'officedocument.wordprocessingml.document.main+xml'}]],
  'docProps/core.xml': ['cp:coreProperties', {'xmlns:cp': 'urn:cp', 'xmlns:dc': 'http://purl.org/dc/elements/1.1/'},
    ['dc:title', {}, 'The ferry report']],
  'word/document.xml': ['w:document', {'xmlns:w': W},
    ['w:body', {},
      ['w:p', {}, ['w:pPr', {}, ['w:pStyle', {'w:val': 'Heading1'}]],
        ['w:r', {}, ['w:t', {}, 'The ferry report']]],
      ...PARAGRAPHS.map((paragraph) => ['w:p', {},
        ['w:r', {}, ['w:t', {}, paragraph.slice(0, 20)]],
        ['w:r', {}, ['w:t', {'xml:space': 'preserve'}, paragraph.slice(20)]]]),
      ['w:tbl', {}, ['w:tr', {}, ['w:tc', {}, ['w:p', {}, ['w:r', {}, ['w:t', {}, 'A cell']]]]]]]],
};

// The members packed as the page packs them.
function packedArchive(members) {
  return Object.entries(members).map(([name, tree]) => '\x06' + name + '\x07' + packed(tree))
      .join('');
}

function withTempDir(work) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-document-'));
  try {
    return work(dir);
  } finally {
    fs.rmSync(dir, {recursive: true});
  }
}

// quillet-cli --show-text and --show-source FILE as {title, text, source}.
function showText(file) {
  const out = execFileSync(cli, ['--show-text', file]).toString();
  const blank = out.indexOf('\n\n');
  const source = JSON.parse(execFileSync(cli, ['--show-source', file]).toString());
  return {title: out.slice(0, blank), text: out.slice(blank + 2), source};
}

// A zip archive of {name: text}, written by Python's zipfile.
function zipFile(file, members) {
  execFileSync('/usr/bin/python3', ['-c',
    'import json, sys, zipfile\n' +
    'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:\n' +
    '    for name, text in json.load(sys.stdin).items(): z.writestr(name, text)\n', file],
  {input: JSON.stringify(members)});
}

test('a web page gives quillet-cli\'s title, text and source', async () => {
  const quillet = await quilletPromise;
  const expected = withTempDir((dir) => {
    const file = path.join(dir, 'page.html');
    fs.writeFileSync(file, '<!doctype html>' + markup(PAGE));
    return showText(file);
  });
  assert.equal(expected.title, 'Solar ferry opens');
  assert.equal(expected.text, PARAGRAPHS.join('\n') + '\n');
  assert.deepEqual([expected.source.author, expected.source.published, expected.source.site],
                   [['Ana Ruiz', '李明'], '2024-03-05T08:30:00+08:00', 'Alden News']);
  assert.deepEqual(quillet.extractDocument('html', packed(PAGE)), {format: 'html', ...expected});
  // Read in the browser: the address is where it came from.
  const url = 'https://www.alden.example/2024/ferry.html';
  assert.deepEqual(quillet.extractDocument('html', packed(PAGE), url).source,
                   {...expected.source, url, final_url: url});
});

// Pages whose article the markup leaves short: two rendered by scripts,
// the article only in the JSON-LD (markup and references in it) or in a
// <noscript> copy, and one whose lead, set apart under the headline, its
// description repeats.
const LEAD = 'Night trains return to the coast line after twelve years, with sleeping cars.';
const SCRIPTED = ['html', {},
  ['head', {},
    ['script', {type: 'application/ld+json'}, JSON.stringify({
      '@context': 'https://schema.org', '@type': 'BlogPosting', headline: 'Night trains return',
      articleBody: '<p>' + PARAGRAPHS[0].replace('&', '&amp;') + '</p><p>' + PARAGRAPHS[1] +
          ' &#8220;Quoted&#8221; &nbsp;as written.</p><p>' + PARAGRAPHS[2] + '</p>'})],
    ['title', {}, 'Night trains return']],
  ['body', {}, ['div', {id: 'app'}, ['p', {}, 'Loading the article, please wait.']]]];
const NOSCRIPT = ['html', {},
  ['head', {}, ['title', {}, 'Night trains return']],
  ['body', {}, ['div', {id: 'app'}, 'Loading…'],
    ['noscript', {},
      ['div', {class: 'post'}, ...PARAGRAPHS.map((paragraph) => ['p', {}, paragraph])]]]];
const WITH_LEAD = ['html', {},
  ['head', {}, ['meta', {property: 'og:description', content: LEAD}],
    ['title', {}, 'Night trains return']],
  ['body', {},
    ['header', {class: 'head'}, ['h1', {}, 'Night trains return'], ['h2', {}, LEAD]],
    ['main', {}, ['article', {}, ...PARAGRAPHS.map((paragraph) => ['p', {}, paragraph])]]]];

test('pages read by their structured data and description give quillet-cli\'s text', async () => {
  const quillet = await quilletPromise;
  for (const [page, first] of [[SCRIPTED, PARAGRAPHS[0]], [NOSCRIPT, PARAGRAPHS[0]],
    [WITH_LEAD, LEAD]]) {
    const expected = withTempDir((dir) => {
      const file = path.join(dir, 'page.html');
      fs.writeFileSync(file, '<!doctype html>' + markup(page));
      return showText(file);
    });
    assert.equal(expected.text.split('\n')[0], first);
    assert.ok(expected.text.includes(PARAGRAPHS[2]), expected.text);
    assert.deepEqual(quillet.extractDocument('html', packed(page)), {format: 'html', ...expected});
  }
});

test('a DOCX file gives quillet-cli\'s title and text, by its kind or found', async () => {
  const quillet = await quilletPromise;
  const expected = withTempDir((dir) => {
    const file = path.join(dir, 'report.docx');
    const xml = Object.fromEntries(Object.entries(DOCX).map(([name, tree]) =>
      [name, '<?xml version="1.0" encoding="UTF-8"?>' + markup(tree)]));
    zipFile(file, xml);
    return showText(file);
  });
  assert.equal(expected.title, 'The ferry report');
  assert.equal(expected.text, PARAGRAPHS.join('\n') + '\nA cell\n');
  for (const kind of ['docx', 'archive']) {
    assert.deepEqual(quillet.extractDocument(kind, packedArchive(DOCX)),
                     {format: 'docx', ...expected}, kind);
  }
});

test('malformed packed input is read or refused, never a crash', async () => {
  const quillet = await quilletPromise;
  const withoutDocument = {...DOCX};
  delete withoutDocument['word/document.xml'];
  const refusedMember = packedArchive(withoutDocument) +
      '\x06word/document.xml\x07\x08declares XML entities (refused: a possible entity ' +
      'expansion attack)';
  const refused = [
    ['pdf', '', /^unknown kind of document 'pdf'/],
    ['archive', '', /^a zip archive that is not a DOCX, ODT or EPUB document$/],
    ['docx', packedArchive(withoutDocument), /^DOCX: the member word\/document\.xml is missing$/],
    ['docx', refusedMember, /^DOCX: the member word\/document\.xml: declares XML entities/],
    ['epub', '\x06META-INF/container.xml\x07\x01container\x04\x05',
     /^EPUB: META-INF\/container\.xml names no package document$/],
    // More nodes than a tree may hold.
    ['html', '\x01p\x04\x05'.repeat((4 << 20) + 1), /^too many elements \(the limit is 4194304 nodes\)$/],
    // More text than an article may be.
    ['html', '\x01p\x04' + 'The ferry sails. '.repeat(1 << 20) + '\x05', /^the text read is too large/],
  ];
  for (const [kind, input, message] of refused) {
    const result = quillet.extractDocument(kind, input);
    assert.deepEqual(Object.keys(result), ['error'], `${kind} ${JSON.stringify(input.slice(0, 40))}`);
    assert.match(result.error, message);
  }
  // Broken structure is read as well as it goes: unbalanced ends, an
  // element never closed or never finished, a member without a payload,
  // nesting far past the depth kept.
  const read = [
    ['html', '\x05\x05\x01p\x04The ferry sails at noon every day.\x05\x05\x05'],
    ['html', '\x01p\x04The ferry sails at noon every day.'],
    ['html', '\x01p\x02class'],
    ['html', '\x01div\x04'.repeat(100000) + 'The ferry sails at noon every day.'],
    ['archive', '\x06word/document.xml'],
    ['html', '\x00\x06\x07\x08\uFFFD\u{1F600}'],
  ];
  for (const [kind, input] of read) {
    const result = quillet.extractDocument(kind, input);
    assert.ok(typeof result.text === 'string' || typeof result.error === 'string',
              JSON.stringify(input.slice(0, 40)));
  }
  assert.equal(quillet.extractDocument('html', read[3][1]).text,
               'The ferry sails at noon every day.\n');
  // The module still answers afterwards.
  assert.equal(quillet.summarize({article: 'The ferry sails at noon every day.'}).language, 'english');
});

test('checkDocumentLimits refuses the hostile shapes with quillet-cli\'s message', async () => {
  const quillet = await quilletPromise;
  const head = '<!doctype html><html><head><title>H</title></head><body>';
  const shapes = {
    attributes: head + '<div ' + Array.from({length: 100000}, (_, i) => 'a' + i + '=1').join(' ') +
        '>x</div>',
    nested: head + '<div>'.repeat(100000),
    inline: head + '<b><i>'.repeat(200000),
    elements: head + '<p>x</p>'.repeat(250009),
  };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-limits-'));
  try {
    for (const [name, page] of Object.entries(shapes)) {
      const bytes = new TextEncoder().encode(page);
      const refusal = quillet.checkDocumentLimits(bytes);
      assert.ok(refusal && refusal.code && refusal.message, name);
      const file = path.join(dir, name + '.html');
      fs.writeFileSync(file, bytes);
      let status = 0;
      let stderr = '';
      try {
        execFileSync(cli, ['--json', file], {stdio: ['ignore', 'pipe', 'pipe']});
      } catch (e) {
        status = e.status;
        stderr = e.stderr.toString();
      }
      assert.equal(status, 2, name);
      assert.equal(stderr, `quillet-cli: ${file}: ${refusal.message}\n`);
    }
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  assert.equal(quillet.checkDocumentLimits(new TextEncoder().encode(head + '<p>Fine.</p>')), null);
  assert.equal(quillet.checkDocumentLimits(new TextEncoder().encode('<a>'.repeat(600)), 'xml').code,
               'too_deep');
  assert.equal(quillet.documentLimits.max_nesting, 512);
  assert.equal(quillet.documentLimits.max_elements, 200000);
});
