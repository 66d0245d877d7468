#!/usr/bin/python3
"""Writes small English news pages in the styles of common news templates
(a WordPress news theme, a big newsroom's article page, a wire story, a
magazine with an author box, a local paper with sharing and related-post
plugins, a broadcaster, a business desk, a technology site), each with the
boilerplate such templates put inside or right beside the article: bylines
with job titles, "Updated ... ago", share bars and counts, newsletter
inserts, "Read more" and "Related" teasers, advertisement labels, tag
lists, author bio boxes, comment counts, copyright lines. NAME.html is the
page, NAME.txt the article's text blocks, one a line, as the extraction
should find them (the headline is the title, not part of the text).

Two folders: tuned/ (the pages rules were developed on) and unseen/ (kept
aside, scored only to check that the rules carry over). Score a folder with

  bench/extraction_f1.py --zh bench/extraction-en/tuned --only zh --list

  bench/extraction-en/make_pages.py   (rewrites the pages beside it)
"""

import html
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

NAV = ["Home", "News", "Politics", "Business", "Sport", "Culture", "Opinion", "Weather"]


def esc(text):
    return html.escape(text, quote=False)


def ps(paragraphs, cls=""):
    attr = f' class="{cls}"' if cls else ""
    return "\n".join(f"<p{attr}>{esc(p)}</p>" for p in paragraphs)


def nav():
    return "<nav class=\"main-nav\"><ul>" + "".join(
        f'<li><a href="/{n.lower()}/">{n}</a></li>' for n in NAV) + "</ul></nav>"


def headlines(items, prefix="/news/"):
    return "".join(f'<li><a href="{prefix}{i}">{esc(t)}</a></li>' for i, t in enumerate(items))


def page(title, site, body, lang="en"):
    return f"""<!DOCTYPE html>
<html lang="{lang}"><head><meta charset="utf-8">
<title>{esc(title)} | {esc(site)}</title>
<meta property="og:title" content="{html.escape(title)}">
<script>window.dataLayer = window.dataLayer || []; dataLayer.push({{"section": "news"}});</script>
<style>.ad {{ min-height: 250px }}</style>
</head><body>
<header class="site-header"><a class="logo" href="/">{esc(site)}</a>{nav()}
<a class="subscribe-button" href="/subscribe">Subscribe</a> <a href="/login">Sign in</a></header>
{body}
<footer class="site-footer"><ul><li><a href="/about">About us</a></li><li><a href="/contact">Contact</a></li>
<li><a href="/privacy">Privacy policy</a></li><li><a href="/terms">Terms of use</a></li></ul>
<p>&copy; 2026 {esc(site)}. All rights reserved.</p></footer>
</body></html>
"""


# --- tuned ---------------------------------------------------------------

def wp_theme():
    title = "Harbour bridge repairs to close two lanes until spring"
    text = [
        "Two of the four lanes on the Harbour Bridge will close from Monday while crews replace "
        "the expansion joints, the county roads department said on Thursday.",
        "The work, budgeted at 4.2 million dollars, is expected to last until the end of March. "
        "Drivers have been told to allow an extra twenty minutes at peak hours.",
        "County engineer Paul Grant said the joints had reached the end of their working life. "
        "\"We have patched them every winter for six years, and patching no longer holds,\" he said.",
        "What changes for drivers",
        "The northbound lanes will stay open at all times. Southbound traffic will share a single "
        "lane between 6 a.m. and 7 p.m., and the bridge will close fully on three weekends.",
        "Buses on routes 12 and 40 will keep their stops, but the timetable will add five minutes "
        "to each trip through the spring.",
        "Shop owners on Quay Street said they feared losing customers. Elena Ruiz, who runs a bakery "
        "near the bridge, said the last closure cut her takings by a third.",
        "The department said it would review the plan in January if queues grow longer than forecast.",
    ]
    body = f"""<div id="page" class="site"><div class="container">
<main id="main" class="site-main">
<article id="post-4821" class="post-4821 post type-post status-publish format-standard hentry category-local tag-roads">
<header class="entry-header">
<div class="entry-category"><a href="/category/local/" rel="category tag">Local</a></div>
<h1 class="entry-title">{esc(title)}</h1>
<div class="entry-meta"><span class="byline">By <span class="author vcard"><a class="url fn n" href="/author/mkerr/">Megan Kerr</a></span>, Senior Transport Reporter</span>
<span class="posted-on"><time class="entry-date published" datetime="2026-11-12T09:00:00">November 12, 2026</time></span>
<span class="updated-ago">Updated 3 hours ago</span></div>
<div class="share-buttons"><span class="share-count">248 shares</span>
<a class="share-facebook" href="#">Facebook</a> <a class="share-twitter" href="#">Twitter</a>
<a class="share-email" href="#">Email</a></div>
</header>
<div class="entry-content">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<p><strong>Read more:</strong> <a href="/2026/10/ferry-fares-rise/">Ferry fares to rise by ten percent in January</a></p>
<p>{esc(text[2])}</p>
<div class="newsletter-signup"><h3>Sign up for our morning newsletter</h3>
<p>Get the day's local headlines in your inbox every weekday.</p>
<form><input type="email" placeholder="Email address"><button>Sign up</button></form></div>
<h2>{esc(text[3])}</h2>
<p>{esc(text[4])}</p>
<div class="ad-slot"><span class="ad-label">Advertisement</span><div class="ad"></div></div>
<p>{esc(text[5])}</p>
<p>{esc(text[6])}</p>
<p>{esc(text[7])}</p>
</div>
<footer class="entry-footer"><span class="tags-links">Tags: <a href="/tag/roads/" rel="tag">roads</a>, <a href="/tag/harbour-bridge/" rel="tag">Harbour Bridge</a>, <a href="/tag/traffic/" rel="tag">traffic</a></span></footer>
<div class="author-bio"><img src="/a/mkerr.jpg" alt=""><div class="author-description">
<h4 class="author-title">About Megan Kerr</h4>
<p>Megan Kerr is a senior transport reporter at the Coastline Courier. She has covered roads, rail and ports since 2015. Follow her on Twitter @megankerr.</p></div></div>
</article>
<section class="related-posts"><h3>You may also like</h3><ul>{headlines([
        "Ferry fares to rise by ten percent in January",
        "New cycle lane opens along the seafront",
        "Council approves parking charges for the old town"])}</ul></section>
<div id="comments" class="comments-area"><h2 class="comments-title">4 Comments</h2>
<ol class="comment-list"><li class="comment"><b>Tom</b> <p>About time they fixed that bridge.</p></li></ol></div>
</main>
<aside id="secondary" class="widget-area"><section class="widget"><h2 class="widget-title">Most read</h2><ul>{headlines([
        "School bus route cut after driver shortage",
        "Storm warning issued for the weekend",
        "Lifeboat crew rescues two kayakers"])}</ul></section></aside>
</div></div>"""
    return title, "Coastline Courier", body, text


def newsroom():
    title = "Drought pushes grain prices to a three-year high"
    text = [
        "Wheat and maize prices rose for a fourth week on Tuesday as a dry autumn across the southern "
        "plains cut the outlook for next year's harvest.",
        "Benchmark wheat futures closed at 7.85 dollars a bushel, the highest since 2023, while maize "
        "gained 2 percent to 5.10 dollars.",
        "Farmers in the worst-hit districts have had less than half their usual rainfall since August. "
        "Many have delayed sowing winter crops in the hope of rain before the ground freezes.",
        "\"If we plant into dust, we lose the seed and the diesel,\" said Hannah Lind, who farms 900 "
        "acres outside Merton. \"So we wait, and every week we wait the yield falls.\"",
        "Millers said flour prices would follow within weeks. The national bakers' association warned "
        "that the price of a loaf could rise by as much as 15 cents before the spring.",
        "The agriculture ministry said it had no plans to release grain from the strategic reserve, "
        "which holds about six weeks of national consumption.",
        "Correction: An earlier version of this article misstated the size of Ms. Lind's farm. "
        "It is 900 acres, not 9,000.",
    ]
    body = f"""<div class="layout"><main id="main-content">
<article class="story" data-type="article">
<header class="story-header">
<h1 class="headline" data-testid="headline">{esc(title)}</h1>
<p class="standfirst">Dry autumn across the southern plains threatens next year's harvest</p>
<div class="byline-block"><div class="byline"><span class="byline__name">By <a href="/by/daniel-osei">Daniel Osei</a></span><span class="byline__title">, Commodities Correspondent</span></div>
<time datetime="2026-11-10T14:02:00Z">Published November 10, 2026, 2:02 p.m. ET</time></div>
<div class="social-share" aria-label="Share this article"><button>Share</button><button>Save</button>
<span class="comment-count"><a href="#comments">132 comments</a></span></div>
</header>
<figure class="lead-image"><img src="/i/field.jpg" alt="A dry field"><figcaption><span class="credit">Photo: Sam Reyes for The Daily Ledger</span></figcaption></figure>
<section class="story-body" name="articleBody">
<div class="story-body__inner">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<aside class="inline-related" aria-label="Related coverage"><h4>Related</h4><ul>{headlines([
        "Fertiliser costs ease as gas prices fall",
        "How the grain reserve works",
        "Farm incomes fell last year, survey shows"], "/business/")}</ul></aside>
<p>{esc(text[2])}</p>
<p>{esc(text[3])}</p>
<div class="ad-container"><p class="ad-label">Story continues below advertisement</p><div id="ad-mid-1"></div></div>
<p>{esc(text[4])}</p>
<p>{esc(text[5])}</p>
</div>
<div class="correction"><p>{esc(text[6])}</p></div>
<p class="syndication"><em>This article originally appeared in The Farm Weekly.</em></p>
</section>
<div class="recommended"><h3>Recommended</h3><ul>{headlines([
        "Central bank holds rates steady for third month",
        "Port strike ends after two weeks",
        "Retail sales beat forecasts in October"], "/business/")}</ul></div>
</article></main>
<aside class="rail"><div class="most-popular"><h3>Most popular</h3><ol>{headlines([
        "Why house prices are falling in the north",
        "Ten things to do this weekend",
        "The quiet return of the night train"])}</ol></div></aside></div>"""
    return title, "The Daily Ledger", body, text


def wire():
    title = "Lawmakers pass budget hours before shutdown deadline"
    text = [
        "CAPITAL CITY (NewsWire) — Lawmakers passed a stopgap budget late Friday, hours before "
        "government offices would have begun to close for lack of funds.",
        "The measure, approved 231 to 198 in the lower chamber and 58 to 40 in the senate, keeps "
        "departments running at current levels until February 15.",
        "It includes 12 billion dollars in disaster aid for the coastal states hit by October's storms, "
        "a provision that drew support from members of both parties.",
        "The debate exposed deep divisions over spending. A group of members had threatened to vote "
        "against any measure that did not include cuts to foreign aid, but most of them backed the bill "
        "after the leadership promised a separate vote next month.",
        "\"Nobody got everything they wanted, and that is what a compromise looks like,\" the majority "
        "leader told reporters after the vote.",
        "The president is expected to sign the bill on Saturday.",
        "NewsWire writers Lisa Chang and Omar Haddad contributed to this report.",
    ]
    body = f"""<div class="main-wrapper">
<div class="Page-content"><div class="CardHeadline"><h1>{esc(title)}</h1>
<div class="Page-byline"><span class="Page-authors">By <a href="/author/r-mills">ROBERT MILLS</a> Associated Writer</span>
<span class="Timestamp" data-source="ap">Updated 11:48 PM UTC, November 14, 2026</span></div>
<div class="Page-actions"><a href="#" aria-label="Share on Facebook">Share</a><a href="#" aria-label="Copy link">Copy Link copied</a><a href="#" aria-label="Print">Print</a></div></div>
<div class="RichTextStoryBody RichTextBody">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<p>{esc(text[2])}</p>
<div class="Advertisement"><div class="ad-label">ADVERTISEMENT</div></div>
<p>{esc(text[3])}</p>
<p>{esc(text[4])}</p>
<div class="Advertisement"><div class="ad-label">ADVERTISEMENT</div></div>
<p>{esc(text[5])}</p>
<p>{esc(text[6])}</p>
<p class="copyright">Copyright 2026 NewsWire. All rights reserved. This material may not be published, broadcast, rewritten or redistributed without permission.</p>
</div>
<div class="Page-authorInfo"><div class="Author-bio"><a href="/author/r-mills">ROBERT MILLS</a><p>Mills covers Congress and the federal budget for NewsWire.</p><a href="#">twitter</a> <a href="#">mailto</a></div></div>
<div class="RelatedStories"><h2>Related Stories</h2><ul>{headlines([
        "Disaster aid in the budget: what it covers",
        "Who voted against the stopgap bill",
        "Shutdowns past: a short history"], "/article/")}</ul></div>
</div></div>"""
    return title, "NewsWire", body, text


def magazine():
    title = "The village that learned to live with floods"
    text = [
        "Every winter for as long as anyone in Brennock can remember, the river has come into the "
        "houses. For most of that time, people simply moved upstairs and waited.",
        "Ten years ago the village tried something different. Instead of asking for a higher wall, "
        "it asked the landowners upstream to let the fields flood first.",
        "The idea came from Ruth Maddox, a retired hydrologist who had spent her working life "
        "designing flood defences and had come to doubt them. \"A wall moves the water on to someone "
        "else,\" she said. \"A field holds it.\"",
        "Persuading the farmers took four years. In the end, the county agreed to pay them for each "
        "acre they let the river cover, and to buy out two who would not agree.",
        "The results came quickly. In the storms of 2023, when towns downstream recorded their worst "
        "floods in a century, the water in Brennock stopped a foot below the doorsteps.",
        "Not everyone is convinced the scheme can be copied. Engineers point out that Brennock has "
        "an unusually wide valley and few houses. But other villages have begun to visit, notebooks "
        "in hand, and the county has started talks with three of them.",
        "Maddox, now 81, walks the flood meadows most mornings. \"People ask me whether I'm proud,\" "
        "she said. \"I tell them the river did the work. We just stopped arguing with it.\"",
    ]
    body = f"""<div class="site-content">
<article class="longform">
<div class="article-header"><span class="kicker">Features</span><h1>{esc(title)}</h1>
<p class="dek">How a small community stopped fighting the river</p>
<p class="article-byline">Words by <a href="/contributors/james-hale">James Hale</a> | Photography by Ana Silva</p>
<p class="read-time">8 min read</p></div>
<div class="article-body">
<p class="has-dropcap">{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<p>{esc(text[2])}</p>
<div class="promo-box newsletter"><p><strong>Get our newsletter.</strong> The best of the magazine, every Sunday. <a href="/newsletters">Sign up here</a></p></div>
<p>{esc(text[3])}</p>
<p>{esc(text[4])}</p>
<p><em>Related:</em> <a href="/features/rewilding-the-moors">Rewilding the moors, one beaver at a time</a></p>
<p>{esc(text[5])}</p>
<p>{esc(text[6])}</p>
</div>
<div class="article-share"><p>Share this story</p><ul><li><a href="#">Facebook</a></li><li><a href="#">Twitter</a></li><li><a href="#">WhatsApp</a></li><li><a href="#">Email</a></li></ul></div>
<div class="contributor-box"><p><strong>James Hale</strong> is a contributing writer at Field &amp; River magazine and the author of two books on rural Britain. Follow him on Twitter @jhalewrites.</p></div>
<div class="tag-list"><a href="/tags/floods">Floods</a> <a href="/tags/climate">Climate</a> <a href="/tags/rural-life">Rural life</a></div>
</article>
<section class="comments"><h3>Comments (34)</h3><p>Join the conversation. <a href="/login">Log in</a> to comment.</p></section>
<section class="more-from"><h3>More from Field &amp; River</h3><ul>{headlines([
        "The last hedge-layers of the Welsh borders",
        "Why the curlew is vanishing",
        "A year on a hill farm"], "/features/")}</ul></section>
</div>"""
    return title, "Field & River", body, text


# --- unseen --------------------------------------------------------------

def local_paper():
    title = "Library to open on Sundays after volunteers step in"
    text = [
        "The central library will open on Sunday afternoons from next month, after a group of "
        "volunteers offered to help staff the building.",
        "Sunday opening was cut in 2019 to save money. Since then, the library's friends group has "
        "collected more than 2,000 signatures asking for it to return.",
        "Under the new plan, two paid staff will work each Sunday alongside up to six trained "
        "volunteers, who will help with the children's section and the computer room.",
        "Head librarian Farah Ahmed said the change would cost the town about 18,000 dollars a year. "
        "\"Sunday is when families have time,\" she said. \"We want them to spend it here.\"",
        "The library will open from 1 p.m. to 5 p.m. on Sundays, starting on December 6.",
        "Volunteers must be over 18 and complete a half-day training course. Applications are open "
        "at the front desk until November 30.",
    ]
    body = f"""<div id="content" class="site-content"><div id="primary" class="content-area"><main id="main">
<article class="post type-post hentry">
<header class="entry-header"><h1 class="entry-title">{esc(title)}</h1>
<div class="entry-meta"><span class="posted-on">Posted on <a href="#"><time>November 3, 2026</time></a></span>
<span class="byline"> by <span class="author vcard"><a href="/author/kdunn/">Kevin Dunn, Staff Writer</a></span></span>
<span class="comments-link"><a href="#respond">Leave a comment</a></span></div></header>
<div class="entry-content">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<p>{esc(text[2])}</p>
<p>{esc(text[3])}</p>
<p><strong>ALSO READ:</strong> <a href="/2026/10/pool-reopens/">Town pool reopens after roof repairs</a></p>
<p>{esc(text[4])}</p>
<p>{esc(text[5])}</p>
<div class="sharedaddy sd-sharing-enabled"><div class="robots-nocontent sd-block sd-social"><h3 class="sd-title">Share this:</h3>
<div class="sd-content"><ul><li><a href="#">Twitter</a></li><li><a href="#">Facebook</a></li><li><a href="#">Print</a></li></ul></div></div></div>
<div class="sharedaddy sd-block sd-like"><h3 class="sd-title">Like this:</h3><div class="likes-widget-placeholder"><span class="loading">Loading...</span></div></div>
<div id="jp-relatedposts" class="jp-relatedposts"><h3 class="jp-relatedposts-headline"><em>Related</em></h3>
<div class="jp-relatedposts-post"><h4><a href="/2026/09/book-sale/">Friends of the library book sale raises record sum</a></h4><p>September 12, 2026</p><p>In "Community"</p></div>
<div class="jp-relatedposts-post"><h4><a href="/2026/08/reading-challenge/">Summer reading challenge draws 900 children</a></h4><p>August 30, 2026</p><p>In "Education"</p></div></div>
</div>
<footer class="entry-footer"><span class="cat-links">Posted in <a href="/category/community/">Community</a></span>
<span class="tags-links">Tagged <a href="/tag/library/">library</a>, <a href="/tag/volunteers/">volunteers</a></span></footer>
</article>
<nav class="navigation post-navigation"><h2 class="screen-reader-text">Post navigation</h2><div class="nav-links"><a href="/prev">Previous Post: Town pool reopens after roof repairs</a> <a href="/next">Next Post: Council election: meet the candidates</a></div></nav>
<div id="comments"><div id="respond"><h3>Leave a Reply</h3><p>Your email address will not be published. Required fields are marked *</p></div></div>
</main></div></div>"""
    return title, "Millbrook Gazette", body, text


def broadcaster():
    title = "Rescue teams reach villages cut off by landslides"
    text = [
        "Rescue teams have reached three mountain villages that were cut off for four days by "
        "landslides after heavy rain, officials say.",
        "Helicopters carried food, water and medicine to about 1,200 people in the villages of "
        "Ostra, Velin and Kamen on Wednesday.",
        "At least seven people are known to have died and 20 are missing, according to the regional "
        "emergency service.",
        "Roads into the valley remain blocked by mud and fallen trees, and engineers say it could take "
        "weeks to clear them.",
        "Residents described hearing a roar before the hillside gave way. \"It sounded like a train "
        "coming through the forest,\" one man told local television.",
        "Forecasters expect more rain at the weekend, and the authorities have urged people living on "
        "steep slopes to move to shelters in the valley towns.",
    ]
    body = f"""<div id="main-wrapper"><main role="main">
<article>
<header><h1 id="main-heading">{esc(title)}</h1></header>
<div data-component="byline-block"><span>By Irina Petrova</span><span>Eastern Europe correspondent</span></div>
<div data-component="timestamp"><time>2 hours ago</time></div>
<div data-component="image-block"><figure><img src="/i/valley.jpg" alt=""><span>Image source, Reuters</span><figcaption><span>Image caption, </span>Helicopters flew supplies into the valley on Wednesday</figcaption></figure></div>
<div data-component="text-block"><p><b>{esc(text[0])}</b></p></div>
<div data-component="text-block"><p>{esc(text[1])}</p></div>
<div data-component="text-block"><p>{esc(text[2])}</p></div>
<div data-component="links-block"><p>Related: <a href="/news/world-1">Why the region is prone to landslides</a></p></div>
<div data-component="text-block"><p>{esc(text[3])}</p></div>
<div data-component="text-block"><p>{esc(text[4])}</p></div>
<div data-component="text-block"><p>{esc(text[5])}</p></div>
<div data-component="tag-list"><h2>Related Topics</h2><ul>{headlines(["Landslides", "Floods", "Europe"], "/topics/")}</ul></div>
<section data-component="links-block"><h2>More on this story</h2><ul>{headlines([
        "Landslide survivors describe escape",
        "In pictures: floods across the region"], "/news/world-")}</ul></section>
</article></main>
<div class="share-tools"><button>Share</button><span>Follow us on Twitter and Facebook</span></div></div>"""
    return title, "World Broadcast News", body, text


def business_desk():
    title = "Carmaker to cut 3,000 jobs as electric shift bites"
    text = [
        "The carmaker Northline said on Monday it would cut 3,000 jobs over two years, about 8 "
        "percent of its workforce, as it moves production to electric models.",
        "Most of the cuts will fall at its engine plants, which make parts that electric cars do not "
        "need. The company said it would offer retraining to as many workers as it could.",
        "Chief executive Maria Santos said the decision had been painful. \"We are closing the chapter "
        "of the combustion engine, and some jobs close with it,\" she told analysts.",
        "The union representing the workers called the plan a betrayal and said it would ballot its "
        "members on strike action.",
        "Shares in Northline rose 4 percent in early trading. Analysts said the cuts would save the "
        "company about 400 million dollars a year once complete.",
        "The company reported a 12 percent fall in third-quarter profit, blaming a price war in the "
        "electric car market and higher battery costs.",
    ]
    body = f"""<div class="container"><div class="article-page">
<div class="article-main"><article itemscope itemtype="https://schema.org/NewsArticle">
<h1 itemprop="headline">{esc(title)}</h1>
<div class="author-info"><span itemprop="author">Tom Becker</span> · <span>Senior Autos Reporter</span> · <span>Mon, November 16, 2026 at 9:12 AM</span> · <span>3 min read</span></div>
<div class="article-tools"><a href="#">Share to Facebook</a><a href="#">Share to X</a><a href="#">Share via Email</a><span>56</span></div>
<div class="caas-body" itemprop="articleBody">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<div class="newsletter-inline"><p>Sign up for the Morning Brief newsletter: markets, companies and the economy before the bell.</p><a href="/newsletters/morning-brief">Subscribe</a></div>
<p>{esc(text[2])}</p>
<p>{esc(text[3])}</p>
<div class="ad-wrapper"><span>Advertisement</span></div>
<p>{esc(text[4])}</p>
<p>{esc(text[5])}</p>
<p><em>Read more:</em></p>
<ul class="read-more-list">{headlines([
        "Battery makers race to cut costs",
        "Why used car prices are finally falling",
        "The union vote that could stop the line"], "/news/")}</ul>
</div>
<div class="article-footer"><p>Click here for the latest stock market news and in-depth analysis, including events that move stocks</p>
<p>View comments</p></div>
</article></div>
<aside class="article-rail"><h3>Trending tickers</h3><ul>{headlines(["NRTH +4.1%", "BATT -1.2%", "SPX +0.3%"], "/quote/")}</ul></aside>
</div></div>"""
    return title, "Finance Daily", body, text


def tech_site():
    title = "City swaps streetlights for sensors that dim when streets are empty"
    text = [
        "Riverton has finished replacing 14,000 streetlights with lamps that dim to a fifth of their "
        "brightness when no one is around, the city said this week.",
        "Each lamp carries a small motion sensor and a radio. When a car, cyclist or pedestrian "
        "approaches, the lamps ahead brighten in sequence, then fade again after about a minute.",
        "The city expects the system to cut its lighting bill by 60 percent, saving about 1.1 million "
        "dollars a year. The lamps cost 9 million dollars to install.",
        "Privacy campaigners had raised concerns that the sensors could be used to track people. The "
        "city says they detect only movement, store nothing and cannot identify anyone.",
        "Early complaints came from residents who found the dimmed streets unsettling. The city has "
        "since raised the minimum brightness on busier roads and near bus stops.",
        "Astronomers have welcomed the change. The local astronomy club says it can now see the Milky "
        "Way from the edge of town for the first time in decades.",
    ]
    body = f"""<div class="page-wrap"><div class="l-container">
<article class="c-entry">
<div class="c-entry-hero"><h1 class="c-page-title">{esc(title)}</h1>
<h2 class="c-entry-summary">The lamps brighten ahead of you and fade behind you</h2>
<div class="c-byline"><span class="c-byline__item">By <a href="/authors/leo-park">Leo Park</a>, a science reporter who covers cities and energy</span>
<span class="c-byline__item"><time>Nov 18, 2026, 10:00am EST</time></span>
<span class="c-byline__item"><a href="#comments">21 Comments</a> / 21 New</span></div>
<div class="c-social-buttons"><a href="#">Share this story</a><a href="#">Twitter</a><a href="#">Facebook</a></div></div>
<div class="c-entry-content">
<p>{esc(text[0])}</p>
<p>{esc(text[1])}</p>
<aside class="c-read-more"><p>Read next</p><a href="/2026/9/solar-roads">Solar roads were a flop. What about solar parking lots?</a></aside>
<p>{esc(text[2])}</p>
<p>{esc(text[3])}</p>
<div class="m-ad"><div class="dfp_ad--content"></div></div>
<p>{esc(text[4])}</p>
<p>{esc(text[5])}</p>
<div class="c-newsletter_signup_box--form"><p class="c-newsletter_signup_box--title">Most Popular</p></div>
</div>
<div class="c-entry-group-labels"><ul><li><a href="/science">Science</a></li><li><a href="/energy">Energy</a></li><li><a href="/cities">Cities</a></li></ul></div>
<div class="c-follow"><p>Follow Leo Park on Twitter for more on cities and energy.</p></div>
</article>
<div class="c-related-list"><h2>More from this stream</h2><ul>{headlines([
        "The quiet revolution in city lighting",
        "How smart meters changed the grid"], "/stream/")}</ul></div>
<div id="comments"><h2>Comments</h2><p>Sort by: Newest</p></div>
</div></div>"""
    return title, "The Circuit", body, text


SETS = {
    "tuned": [("wp-theme", wp_theme), ("newsroom", newsroom), ("wire", wire), ("magazine", magazine)],
    "unseen": [("local-paper", local_paper), ("broadcaster", broadcaster),
               ("business-desk", business_desk), ("tech-site", tech_site)],
}


def main():
    for folder, pages in SETS.items():
        out = HERE / folder
        out.mkdir(exist_ok=True)
        for name, make in pages:
            title, site, body, text = make()
            (out / f"{name}.html").write_text(page(title, site, body), encoding="utf-8")
            (out / f"{name}.txt").write_text("\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
