"""Long reads, wire copies, reference and scholarly pages, Q&A threads,
podcast pages, paginated and AMP articles, and old CMS markup."""

from furniture import (esc, ps, links, nav, cookie_banner, legal_footer, service_box,
                       comment_thread, most_read, share_bar, newsletter, tags, related,
                       html5_page, old_page, MOST_READ)


def longread():
    title = "The last lighthouse keepers"
    site = "The Long Form"
    text = [
        "When the relief boat left Skerry Rock on a grey morning in 1998, it carried the last three keepers the "
        "lighthouse would ever have. The light has run itself ever since.",
        "For a century and a half, men had lived on the rock in shifts of six weeks, trimming wicks, winding the "
        "clockwork that turned the lens and writing the weather into a log every three hours.",
        "Tom Rennie was 24 when he first climbed the iron ladder from the boat. \"You learn the sea's moods "
        "quickly,\" he says. \"You have to. There is nowhere else to look.\"",
        "The logs survive in the county archive: 140 years of wind, fog and passing ships, in a dozen hands. "
        "Historians of climate now read them for what they say about the storms of the nineteenth century.",
        "Leaving the rock",
        "Automation came slowly, then all at once. A diesel generator replaced the paraffin in 1971, a radio "
        "link replaced the signal flags in 1983, and in 1998 a computer replaced the men.",
        "Rennie still goes back every summer, on the boat that takes tourists round the rock. He does not go "
        "ashore. \"It is not mine any more,\" he says. \"It never really was.\"",
    ]
    pull1 = "You learn the sea's moods quickly. There is nowhere else to look."
    pull2 = "It is not mine any more. It never really was."
    first = text[0]
    body = f"""<main class="longform"><header class="hero"><h1>{esc(title)}</h1>
<p class="dek">For 150 years men kept the light on Skerry Rock. Then a computer took over.</p>
<p class="byline">Words by Iona Black. Photographs by Sam Reyes</p><p class="date">December 2026</p><p class="read-time">18 min read</p></header>
<article class="longform-body">
<p class="has-dropcap"><span class="dropcap">{esc(first[0])}</span>{esc(first[1:])}</p>
{ps(text[1:3])}
<blockquote class="pullquote"><p>{esc(pull1)}</p></blockquote>
<figure class="full-bleed"><img src="/lr/1.jpg"><figcaption>The tower on Skerry Rock, seen from the relief boat. Photograph: Sam Reyes</figcaption></figure>
<p>{esc(text[3])}</p>
<h2 class="section-break">{esc(text[4])}</h2>
{ps(text[5:7])}
<aside class="pullquote"><p>{esc(pull2)}</p></aside>
<p class="end-note"><em>This story was supported by a grant from the Coastal Heritage Fund.</em></p>
</article>
<div class="support-us"><h3>Support independent journalism</h3><p>Long reads like this take months to report. If you value them, please consider becoming a member from 5 pounds a month.</p><a href="/join">Become a member</a></div>
</main><footer>&copy; 2026 The Long Form</footer>"""
    # Pull quotes repeat the text; readers keep them as block quotes.
    expected = text[:3] + [pull1] + [text[3], text[4], text[5], text[6], pull2,
                                     "This story was supported by a grant from the Coastal Heritage Fund."]
    return "longread", html5_page(title, site, body), expected


def wire_local():
    title = "Central bank raises rates to 4.5 percent"
    site = "Hillcrest Herald"
    text = [
        "FRANKFORT (Wire) — The central bank raised its main interest rate by a quarter point to 4.5 percent on "
        "Thursday, its third increase this year, as inflation stayed well above its target.",
        "The decision was expected by most economists. The bank said prices for services were still rising "
        "too fast and that it was ready to act again if needed.",
        "Inflation was 4.1 percent in November, down from a peak of 6.8 percent in the spring but still more "
        "than twice the bank's 2 percent goal.",
        "Mortgage lenders are expected to pass the rise on within weeks. About a third of homeowners have "
        "loans whose rates move with the bank's.",
    ]
    body = f"""<div id="site"><div class="topbar"><span>Hillcrest, 2°C</span> <a href="/e-edition">E-Edition</a> <a href="/obits">Obituaries</a> <a href="/classifieds">Classifieds</a></div>
<header>{nav()}</header>
<div class="main"><div class="asset"><div class="asset-header"><span class="section">Business</span><h1>{esc(title)}</h1>
<ul class="asset-meta"><li>By MARIA KELLNER Associated Wire</li><li>Dec 10, 2026</li><li>Updated 1 hr ago</li></ul>
<div class="asset-tools"><a>Facebook</a><a>Twitter</a><a>Email</a><a>Print</a><a>Save</a></div></div>
<div class="asset-content" itemprop="articleBody">
{ps(text[:2])}
<div class="tnt-ads"><div>Ad</div></div>
{ps(text[2:])}
<p class="copyright">Copyright 2026 Associated Wire. All rights reserved. This material may not be published, broadcast, rewritten or redistributed without permission.</p>
</div>
<div class="asset-tags">Tags <a>Interest Rates</a> <a>Economy</a> <a>Banking</a></div>
<div class="local-offers"><h4>Local offers</h4><ul><li><a>Hillcrest Hardware: 20% off</a></li><li><a>Pizza Palace: two for one</a></li></ul></div>
</div><div class="sidebar">{most_read(10, "Trending")}</div></div>
<footer><p>Hillcrest Herald, 100 Main St, Hillcrest. Phone: 555-0111. Email: news@hillcrestherald.example</p>
<p>&copy; Copyright 2026 Hillcrest Herald, 100 Main St Hillcrest | Terms of Use | Privacy Policy</p><p>Powered by BLOX Content Management System.</p></footer></div>"""
    return "wire-local", html5_page(title, site, body), text


def encyclopedia():
    title = "Skerry Rock Lighthouse"
    site = "OpenPedia"
    lead = [
        "Skerry Rock Lighthouse is an active lighthouse on Skerry Rock, a small island 14 kilometres off the "
        "north coast. It was built between 1846 and 1851 and automated in 1998.",
        "The tower is 38 metres tall and is made of granite blocks cut on the mainland and fitted together "
        "without mortar.",
    ]
    history = [
        "The first light on the rock was a wooden beacon put up in 1790 after the loss of the ship Mary Grant. "
        "It was washed away by a storm in 1811.",
        "The present tower was designed by the engineer Robert Hale. Work could only be done in summer, and a "
        "barrack for the masons was built on iron legs beside the site.",
    ]
    keepers = ["Keepers served six weeks on the rock and two weeks ashore. The last keepers left on 31 March 1998."]
    body = f"""<div id="mw-page-base"></div><div id="content" class="mw-body" role="main">
<h1 id="firstHeading" class="firstHeading">{esc(title)}</h1>
<div id="bodyContent" class="vector-body"><div id="siteSub">From OpenPedia, the free encyclopedia</div>
<div id="contentSub"></div><div id="jump-to-nav"></div><a class="mw-jump-link" href="#p-search">Jump to search</a>
<div id="mw-content-text" class="mw-body-content"><div class="mw-parser-output">
<table class="box-More_citations_needed plainlinks metadata ambox ambox-content" role="presentation"><tbody><tr>
<td class="mbox-image"><img src="/i/Question_book.svg.png" width="50"></td>
<td class="mbox-text"><div class="mbox-text-span">This article <b>needs additional citations for <a href="/wiki/Verifiability">verification</a></b>. Please help <a href="/edit">improve this article</a> by adding citations to reliable sources. Unsourced material may be challenged and removed.<br><small><i>Find sources: "Skerry Rock Lighthouse" – news · newspapers · books · scholar</i></small> <small class="date-container"><i>(<span class="date">March 2021</span>)</i></small></div></td></tr></tbody></table>
<table class="infobox"><tbody><tr><th colspan="2">Skerry Rock Lighthouse</th></tr>
<tr><td colspan="2"><img src="/i/skerry.jpg"><div>The lighthouse in 2009</div></td></tr>
<tr><th>Location</th><td>Skerry Rock</td></tr><tr><th>Constructed</th><td>1851</td></tr><tr><th>Height</th><td>38 m</td></tr>
<tr><th>Automated</th><td>1998</td></tr><tr><th>Range</th><td>18 nmi</td></tr></tbody></table>
<p><b>Skerry Rock Lighthouse</b>{esc(lead[0][len("Skerry Rock Lighthouse"):])}<sup class="reference"><a href="#cite_note-1">[1]</a></sup></p>
<p>{esc(lead[1])}<sup class="reference"><a href="#cite_note-2">[2]</a></sup></p>
<div id="toc" class="toc"><div class="toctitle"><h2>Contents</h2></div><ul><li><a href="#History">1 History</a></li><li><a href="#Keepers">2 Keepers</a></li><li><a href="#References">3 References</a></li></ul></div>
<h2><span class="mw-headline" id="History">History</span><span class="mw-editsection"><span class="mw-editsection-bracket">[</span><a href="/edit?section=1">edit</a><span class="mw-editsection-bracket">]</span></span></h2>
<div role="note" class="hatnote">Main article: <a href="/wiki/Hale">Robert Hale (engineer)</a></div>
{ps(history)}
<h2><span class="mw-headline" id="Keepers">Keepers</span><span class="mw-editsection">[<a href="/edit?section=2">edit</a>]</span></h2>
<table class="box-Unreferenced_section plainlinks metadata ambox ambox-content"><tbody><tr><td class="mbox-text">This section <b>does not cite any sources</b>. Please help improve this section by adding citations to reliable sources. <small>(June 2019)</small></td></tr></tbody></table>
{ps(keepers)}
<h2><span class="mw-headline" id="References">References</span><span class="mw-editsection">[<a href="/edit?section=3">edit</a>]</span></h2>
<div class="reflist"><ol class="references"><li id="cite_note-1"><a href="#cite_ref-1">^</a> <cite>Northern Lights Board (2010). <i>Annual Report</i>. p. 12.</cite></li>
<li id="cite_note-2"><a href="#cite_ref-2">^</a> <cite>Hale, R. (1852). <i>Account of the Skerry Rock Lighthouse</i>. Edinburgh.</cite></li></ol></div>
<div class="navbox"><table><tr><th>Lighthouses of the north coast</th></tr><tr><td><a>Brack Point</a> · <a>Skerry Rock</a> · <a>Dun Head</a> · <a>Ness</a></td></tr></table></div>
</div></div>
<div id="catlinks" class="catlinks"><a>Categories</a>: <a>Lighthouses completed in 1851</a> | <a>Listed lighthouses</a></div></div></div>
<div id="mw-navigation"><div id="mw-panel"><a>Main page</a><a>Contents</a><a>Current events</a><a>Random article</a><a>Donate</a></div></div>
<div id="footer"><ul><li>This page was last edited on 2 November 2026, at 10:14.</li>
<li>Text is available under the Creative Commons Attribution-ShareAlike License; additional terms may apply. By using this site, you agree to the Terms of Use and Privacy Policy.</li></ul></div>"""
    text = lead + ["History"] + history + ["Keepers"] + keepers
    return "encyclopedia", html5_page(title, site, body), text


def qa_page():
    title = "How do I undo the most recent local commits in Git?"
    site = "DevAnswers"
    question = [
        "I accidentally committed the wrong files to Git, but I haven't pushed the commit to the server yet.",
        "How can I undo those commits from the local repository?",
    ]
    answer = [
        "If you only want to undo the commit and keep your changes staged, use a soft reset:",
        "git reset --soft HEAD~1",
        "HEAD~1 means the commit before HEAD. Your files stay as they are and the changes stay in the index, "
        "so you can fix them and commit again.",
        "If you want to throw the changes away as well, use --hard instead, but be careful: uncommitted work "
        "is lost.",
    ]
    body = f"""<div class="container"><div id="left-sidebar">{nav(["Home", "Questions", "Tags", "Users", "Companies"])}</div>
<div id="content"><div id="question-header"><h1 itemprop="name">{esc(title)}</h1>
<div class="question-stats">Asked 12 years ago Modified 3 months ago Viewed 14.2m times</div></div>
<div id="mainbar"><div class="question"><div class="votecell"><div class="vote-count">26315</div></div>
<div class="postcell"><div class="s-prose js-post-body" itemprop="text">{ps(question)}</div>
<div class="post-taglist"><a class="post-tag">git</a> <a class="post-tag">version-control</a> <a class="post-tag">git-commit</a></div>
<div class="post-signature">asked Jul 28, 2014 at 22:22 <a>Hamza Y.</a> 38.5k 13 gold badges</div></div>
<div class="comments"><ul><li>See this guide for more: it covers the same ground. – <a>user123</a> Jul 29, 2014</li></ul></div></div>
<div id="answers"><h2>101 Answers</h2><div class="sorted-by">Sorted by: Highest score (default)</div>
<div class="answer accepted-answer"><div class="vote-count">28400</div><div class="s-prose js-post-body" itemprop="text">
<p>{esc(answer[0])}</p><pre><code>{esc(answer[1])}</code></pre>{ps(answer[2:])}</div>
<div class="post-signature">answered Jul 28, 2014 at 22:22 <a>Esther K.</a></div>
<div class="comments"><ul><li>This saved my day, thanks! – <a>devguy</a></li><li>What about if I already pushed? – <a>anon</a></li></ul></div></div>
<div class="answer"><div class="vote-count">11203</div><div class="s-prose js-post-body"><p>Another way is git revert, which makes a new commit that undoes the old one. Use it if you have already pushed, since it does not rewrite history that other people may have.</p></div>
<div class="post-signature">answered Jul 29, 2014 by <a>Zed</a></div></div></div>
<h2>Your Answer</h2><form><textarea></textarea><button>Post Your Answer</button></form>
</div><div id="sidebar"><div class="hot-network"><h4>Hot Network Questions</h4><ul>{links(["Why is the sky dark at night?", "How to cook rice without a rice cooker", "Is it rude to leave a meeting early?", "What is the smallest prime gap?"], "/q/")}</ul></div>
<div class="linked"><h4>Linked</h4><ul>{links(["How to revert a Git repository to a previous commit", "Undo git add before commit"], "/q/")}</ul></div></div></div></div>
<footer><p>Site design / logo &copy; 2026 DevAnswers Inc; user contributions licensed under CC BY-SA.</p></footer>"""
    text = question + answer
    return "qa-page", html5_page(title, site, body), text


def abstract_page():
    title = "Sediment build-up and flood extent in lowland rivers: a twenty-year survey"
    site = "Journal of River Science"
    abstract = ("River bed levels were surveyed at 140 sites in six lowland catchments between 2004 and 2024. "
                "Bed levels rose by a mean of 0.42 m over the period, with the largest rises below weirs. "
                "Hydraulic models show that the rise alone increases flood extent for a given discharge by "
                "18 percent. We conclude that flood maps older than ten years understate present risk.")
    intro = [
        abstract,
        "Flood maps are usually drawn from a single survey of the river channel and are revised every ten to "
        "fifteen years. Between revisions, the channel is assumed not to change.",
        "In this paper we test that assumption against twenty years of repeated surveys.",
    ]
    body = f"""<div class="journal-header"><a href="/">Journal of River Science</a> <form><input placeholder="Search"></form></div>
<main><article><div class="article-type">Research Article</div><h1 class="citation__title">{esc(title)}</h1>
<div class="authors"><span>Lena Okafor<sup>1</sup></span>, <span>Piet de Vries<sup>2</sup></span></div>
<div class="affiliations"><p>1 Department of Geography, University of the North</p><p>2 Institute for Water Research</p></div>
<div class="pub-history">Received 3 March 2026; Accepted 12 August 2026; Published online 2 September 2026</div>
<div class="doi">https://doi.org/10.0000/jrs.2026.0142</div>
<div class="access-links"><a>Download PDF</a> <a>Cite this article</a> <a>Share</a> <a>Request permissions</a></div>
<section class="abstract" id="abstract"><h2>Abstract</h2><p>{esc(abstract)}</p></section>
<div class="keywords"><b>Keywords:</b> sediment; flood mapping; lowland rivers; hydraulic modelling</div>
<section id="sec1"><h2>1. Introduction</h2>{ps(intro)}</section>
<div class="paywall"><p>Access this article: Log in via an institution, or buy this article for 39.95 USD (24 hours access). Price excludes VAT.</p></div>
</article></main><aside><div class="metrics"><h4>Metrics</h4><p>1,204 accesses 3 citations</p></div>
<div class="recommended"><h4>You may also like</h4><ul>{links(["Weirs and sediment traps", "Flood risk under a changing climate"], "/doi/")}</ul></div></aside>
<footer><p>&copy; 2026 River Science Society. Published by Academic House. All rights reserved.</p></footer>"""
    text = ["Abstract", abstract, "1. Introduction"] + intro
    return "abstract-page", html5_page(title, site, body), text


def podcast():
    title = "Episode 212: Why bridges fall down"
    site = "The Engineering Hour"
    notes = [
        "This week we talk to structural engineer Priya Nair about the bridges that failed, and what engineers "
        "learned from each of them.",
        "We cover the Tay Bridge, the Tacoma Narrows and the Morandi bridge in Genoa, and ask which of today's "
        "bridges keep engineers awake at night.",
    ]
    body = f"""<div class="podcast-page"><header>{nav(["Episodes", "About", "Subscribe", "Shop"])}</header>
<main><div class="episode-header"><span class="ep-number">Episode 212</span><h1>{esc(title)}</h1>
<div class="ep-meta">December 4, 2026 · 54 min</div></div>
<div class="player"><button>Play</button><span>00:00 / 54:12</span><a>Download</a> <a>Apple Podcasts</a> <a>Spotify</a> <a>RSS</a></div>
<div class="show-notes"><h2>Show notes</h2>{ps(notes)}
<ul><li>Guest: Priya Nair</li></ul></div>
<div class="cite-box"><h3>Cite this episode</h3><p>Hall, J. (Host). (2026, December 4). Why bridges fall down (No. 212) [Audio podcast episode]. In The Engineering Hour. Engineering Hour Media. https://engineeringhour.example/212</p><button>Copy citation</button></div>
<div class="transcript-cta"><p>A full transcript of this episode is available to members. Become a member to read it and to get ad-free episodes.</p></div>
<div class="sponsors"><h3>Sponsors</h3><p>This episode is brought to you by BuildSoft. Go to buildsoft.example/hour for a free 30-day trial.</p></div>
<div class="more-episodes"><h3>More episodes</h3><ul>{links(["Episode 211: The concrete problem", "Episode 210: Tunnels", "Episode 209: Inside a dam"], "/ep/")}</ul></div>
</main><footer><p>&copy; 2026 Engineering Hour Media. All rights reserved. Privacy policy. Terms.</p></footer></div>"""
    text = ["Show notes"] + notes + ["Guest: Priya Nair"]
    return "podcast", html5_page(title, site, body), text


def paginated():
    title = "How the city's trams came back"
    site = "Metro Review"
    text = [
        "Forty years after the last tram ran down Market Street, the rails are back. The first line of the new "
        "network opened on Saturday, and by lunchtime the queue at the terminus stretched round the block.",
        "The line runs 11 kilometres from the university to the airport, with 18 stops. Trams will run every six "
        "minutes at peak times and every ten in the evenings.",
        "The project cost 640 million, 90 million more than planned, and opened a year late. Much of the delay "
        "came from old gas pipes found under the road, which had to be moved before rails could be laid.",
    ]
    body = f"""<div id="page"><header>{nav()}</header><div class="main-column"><h1>{esc(title)}</h1>
<div class="by">by Sam Otieno | 5 December 2026 | <a href="#">3 comments</a></div>
<div class="article-text">{ps(text)}</div>
<div class="pagination"><span>Page 1 of 3</span> <a class="current">1</a> <a href="?page=2">2</a> <a href="?page=3">3</a> <a class="next" href="?page=2">Next &raquo;</a></div>
<div class="continue">Continue reading: <a href="?page=2">Where the line goes next</a></div>
</div><div class="side">{most_read(7, "Most viewed")}{newsletter(site)}</div></div>
{legal_footer(site, "Metro Review Publishing Ltd")}"""
    return "paginated", html5_page(title, site, body), text


def amp_article():
    title = "Ferry service to the islands cut to three days a week"
    site = "Island News"
    text = [
        "The ferry to the outer islands will sail only three days a week from January, down from six, after the "
        "operator said it could not find enough crew.",
        "Islanders said the cut would make it hard to get to hospital appointments on the mainland, and the "
        "island council called for an emergency meeting with the operator.",
        "The operator said it hoped to restore the full timetable by the summer, once new crew have finished "
        "their training.",
    ]
    page = f"""<!doctype html>
<html amp lang="en"><head><meta charset="utf-8"><script async src="https://cdn.ampproject.org/v0.js"></script>
<title>{esc(title)} - {esc(site)}</title><link rel="canonical" href="https://islandnews.example/ferry">
<style amp-custom>body {{ font-family: serif }}</style>
<script type="application/ld+json">{{"@type": "NewsArticle", "headline": "{esc(title)}"}}</script></head>
<body><amp-analytics type="gtag"></amp-analytics>
<header class="amp-header"><a href="/">{esc(site)}</a><amp-sidebar id="menu" layout="nodisplay">{nav()}</amp-sidebar></header>
<amp-consent id="consent" layout="nodisplay"><div class="consent-ui"><p>This site uses cookies to deliver its services, personalise ads and analyse traffic. By using this site you agree to its use of cookies.</p><button>OK</button></div></amp-consent>
<article class="amp-article"><h1 class="amp-title">{esc(title)}</h1>
<div class="amp-byline">Ross MacLeod, Islands Reporter · 10 Dec 2026</div>
<amp-img src="/f.jpg" width="600" height="400" layout="responsive" alt="The ferry"></amp-img><p class="caption">The ferry at Kirkhaven pier. Photo: Island News</p>
<div class="amp-body">{ps(text[:2])}<amp-ad width="300" height="250" type="doubleclick"></amp-ad>{ps(text[2:])}</div>
<amp-social-share type="facebook"></amp-social-share><amp-social-share type="twitter"></amp-social-share>
<div class="amp-related"><h3>More from Island News</h3><ul>{links(MOST_READ[:4])}</ul></div>
</article><footer class="amp-footer"><a href="https://islandnews.example/ferry">View full site</a> &copy; 2026 Island News</footer></body></html>
"""
    return "amp-article", page, text


def br_cms():
    title = "Parish council approves new play park"
    site = "Millbrook Village News"
    text = [
        "The parish council has approved plans for a new play park on the recreation ground, replacing "
        "equipment that was removed two years ago because it was unsafe.",
        "The park will have swings, a climbing frame and a zip wire, and will be built in the spring. The cost "
        "of 65,000 pounds will be met by a grant from the district council and money raised by the village.",
        "Chairman Bill Stokes thanked the fundraising group, which raised 22,000 pounds through cake sales, a "
        "sponsored walk and a summer fair.",
        "Residents can see the plans at the village hall on Saturday mornings until Christmas.",
    ]
    body = f"""<div align="center"><table width="780" border="0"><tr><td><img src="/banner.jpg" alt="Millbrook Village News"></td></tr>
<tr><td class="menu"><a href="/">Home</a> :: <a href="/news.php">News</a> :: <a href="/events.php">Events</a> :: <a href="/clubs.php">Clubs</a> :: <a href="/contact.php">Contact</a></td></tr>
<tr><td><font face="Verdana" size="2"><b><font size="4">{esc(title)}</font></b><br>
<i>Posted by admin on 02/12/2026</i><br><br>
{"<br><br>".join(esc(p) for p in text)}<br><br>
<a href="/news.php">&lt;&lt; Back to news</a></font></td></tr>
<tr><td class="footer"><font size="1">Millbrook Village News is run by volunteers. Views expressed are those of the contributors. Site by Webworks. Hits: 10482</font></td></tr></table></div>"""
    return "br-cms", old_page(title, site, body, "iso-8859-1"), text


def liveblog_divs():
    title = "Storm Edna: latest updates as 100 mph winds hit the coast"
    site = "Coast Radio News"
    entries = [
        ("Posted at 16:40", ["Power has been cut to about 30,000 homes across the region, the grid operator says. "
                            "Engineers will not go out until the wind drops below 50 mph."]),
        ("Posted at 16:05", ["The coastguard has asked people to stay away from sea fronts. \"Waves are washing over "
                            "the promenade at Portsea. Please do not go and look,\" a spokesperson said."]),
        ("Posted at 15:30", ["All trains between Portsea and Linton have been cancelled for the rest of the day "
                            "after a tree fell on the line near Alder."]),
    ]
    text, posts = [], []
    for stamp, paras in entries:
        text.extend(paras)
        posts.append(f"""<div class="lx-stream-post"><div class="lx-stream-post__header"><span class="qa-post-time">{stamp}</span></div>
<div class="lx-stream-post-body">{ps(paras)}</div><div class="lx-stream-post__footer"><a>Share</a></div></div>""")
    body = f"""<div id="orb-modules"><div class="lx-header"><h1>{esc(title)}</h1><div class="lx-summary"><h2>Summary</h2><ul>
<li>Amber warning for wind in place until midnight</li><li>30,000 homes without power</li><li>Trains cancelled between Portsea and Linton</li></ul></div></div>
<div class="lx-stream">{"".join(posts)}</div>
<div class="lx-pagination"><a>Previous page</a> Page 1 of 12 <a>Next page</a></div>
<div class="features"><h3>Features</h3><ul>{links(["How storms get their names", "What to do in a power cut"])}</ul></div></div>
<footer><p>&copy; 2026 Coast Radio. Coast Radio is not responsible for the content of external sites.</p></footer>"""
    # The summary's points are the article's own lead.
    expected = ["Summary", "Amber warning for wind in place until midnight", "30,000 homes without power",
                "Trains cancelled between Portsea and Linton"] + text
    return "liveblog-divs", html5_page(title, site, body), expected


PAGES = [longread, wire_local, encyclopedia, qa_page, abstract_page, podcast, paginated, amp_article,
         br_cms, liveblog_divs]
