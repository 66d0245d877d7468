// Finding an article's main text in a web page, and the visible text of a
// document, from its compact tree (documents/doc_tree.h); the same code runs
// on the tree of the native HTML parser and on the browser's.
//
// The main text is chosen by scoring blocks: each block of running text
// (a paragraph, a list item, a cell, a division holding text of its own)
// scores by its length and punctuation, less the share of its text inside
// links; a block's score counts, with decreasing weight, towards the three
// elements around it; the element scoring highest, weighed by its own link
// density and by what its class, id, role and tag hint, holds the article.
// Candidates inside a sidebar, an aside or a footer by their names are
// taken only when nothing else holds running text; so are a site's notices
// (a legal notice, a disclaimer, a customer-service box, a copyright
// footer: by their marks, "版权所有", "All rights reserved", or their
// label, unless the page's title names the notice) and boxes under the
// label of related articles, which also count against what holds them. A
// single paragraph gives way to a container of much more running text;
// the page's <main> and, among several posts, the post its title names
// are preferred. Siblings that score well, hold long plain paragraphs or
// reopen its box (the same element and class after an insert) join it, and so do a recipe's ingredients and a lead the page's
// description repeats. When the article so found is short, a <noscript>
// copy or the article body of the page's JSON-LD is read instead (see
// JsonLdArticleText), or, when the markup shows a placeholder, the state
// its scripts render from (script_state.h). Inside, what is hidden,
// scripts and styles, forms' controls, and elements whose hints or link
// density say menu, share buttons, comments, related links or footer are
// left out (long running text with few links is kept whatever its box is
// named), and so are galleries, video players, lists of other articles'
// headlines, boxes labelled as comments or related articles ("Related:",
// 热门评论, "Mehr zum Thema"), comment threads, teaser lists and authors'
// cards known by their shape whatever their names (box_shapes.h), boxes of
// a site's legal text, and short lines that are furniture
// ("Advertisement", "Share this story"), credits and bylines ("Foto: …",
// "By Jane Smith, Reporter", "…/Getty Images"), an article's particulars
// ("Kategorie:", "5 min read", 责任编辑), prompts to subscribe, follow or
// give, or only a date; pictures' captions and credits, and an author's
// name or a date set inline as most of its line. Lines are looked at whole
// as well, whatever they are made of (split by <br>, a link set loose):
// outside tables, such lines of furniture, links back to a list or to the
// site's legal pages go, and so do headings left heading nothing at the
// end. Labels are compared in lower case in Latin, Greek and Cyrillic
// scripts; soft hyphens and other characters not seen are left out of the
// text and the title. Paragraphs, headings, list items, table cells and
// preformatted lines each make a line. Linear in the tree.

#ifndef QUILLET_DOCUMENTS_MAIN_TEXT_H_
#define QUILLET_DOCUMENTS_MAIN_TEXT_H_

#include <string>

#include "documents/doc_tree.h"
#include "documents/document.h"

namespace quillet::documents {

// The article of an HTML page and its title: og:title (or the like), the
// article's <h1>, or <title> less the site's name. A heading that repeats
// the title is left out of the text.
DocumentText ExtractMainText(const DocTree& page);

// All visible text of a page or of an XHTML document (an EPUB chapter),
// in lines as above, with no choice of blocks: what is hidden, scripts,
// styles, the head and (with skip_notes) footnote and comment sections
// (EPUB's notes, asides) left out.
std::string VisibleText(const DocTree& page, bool skip_notes = false);

// The page's title as ExtractMainText gives it.
std::string PageTitle(const DocTree& page);

// The text without its first line that repeats the title (compared by
// letters and digits, in any case), if any.
std::string WithoutTitleLine(const std::string& text, const std::string& title);

// Text collapsed into one line: runs of white space (no-break and
// ideographic spaces included) made one space, none at either end, and
// the characters that are not seen and would cut a word (soft hyphens,
// zero-width spaces: documents/label_words.h) left out.
std::string CollapseSpace(std::string_view text);

}  // namespace quillet::documents

#endif  // QUILLET_DOCUMENTS_MAIN_TEXT_H_
