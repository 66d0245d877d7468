"""A second batch of English pages of kinds the first lacks: forum first
posts, government and university notices, match reports with stats boxes,
ruling summaries, weather warnings, launch posts, newsletters' web copies,
release notes, how-tos with steps and code, book reviews, letters pages,
travel guides, science items with a journal reference, club newsletters,
and articles in <td>, <font>, <br> runs, AMP and JSON-LD behind a
placeholder."""

import json

from furniture import (esc, ps, nav, cookie_banner, legal_footer, service_box,
                       comment_thread, most_read, share_bar, newsletter, tags, related,
                       html5_page, old_page, MOST_READ)


def forum_post():
    title = "Boiler keeps losing pressure after new radiators fitted"
    site = "HomeFix Forums"
    text = [
        "Hi all, hoping someone can help. We had two new radiators fitted in October and since then the boiler "
        "pressure drops from 1.5 bar to under 0.5 bar in about three days.",
        "The fitter came back and checked every joint with tissue and found nothing wet. There are no drips "
        "under the boiler either, and the pressure relief pipe outside looks dry.",
        "Is it likely to be the expansion vessel? The boiler is nine years old and I don't think the vessel "
        "has ever been checked. Any advice on what to ask for before I call someone out again would be great.",
    ]
    reply = ("Sounds like the expansion vessel has lost its charge. Ask them to check it is at about 1 bar "
             "with the system drained down.")
    body = f"""<div id="forum"><div class="breadcrumb"><a href="/">Forums</a> &raquo; <a href="/f/heating">Heating &amp; Plumbing</a></div>
<h1 class="thread-title">{esc(title)}</h1>
<div class="post" id="p1"><div class="postauthor"><b>tom_in_leeds</b><br>Member<br>Posts: 14<br>Joined: Mar 2024</div>
<div class="postbody"><div class="postdate">Posted: Mon Dec 07, 2026 9:12 pm</div>
<div class="content">{"<br><br>".join(esc(p) for p in text)}</div>
<div class="signature">Tom - Worcester 30i, 3 bed semi</div></div></div>
<div class="post" id="p2"><div class="postauthor"><b>gasman_dave</b><br>Moderator<br>Posts: 8,412</div>
<div class="postbody"><div class="postdate">Posted: Mon Dec 07, 2026 9:40 pm</div>
<div class="content">{esc(reply)}</div></div></div>
<div class="post" id="p3"><div class="postauthor"><b>tom_in_leeds</b><br>Member</div>
<div class="postbody"><div class="postdate">Posted: Tue Dec 08, 2026 7:02 am</div>
<div class="content">Thanks Dave, will ask them about that.</div></div></div>
<div class="pagination">Page 1 of 1 [ 3 posts ]</div>
<div class="forum-rules">Please read the forum rules before posting. HomeFix Forums is not responsible for advice given by members. Always use a registered engineer for gas work.</div></div>"""
    return "forum-post", old_page(title, site, body), text


def gov_notice():
    title = "New funding for flood defences in 40 towns"
    site = "Department for Environment"
    text = [
        "Forty towns at high risk of flooding will receive new defences under a 320 million pound programme "
        "announced today.",
        "The programme will build walls, embankments and storage ponds over the next four years. The Environment "
        "Agency estimates that it will protect 52,000 homes and 6,000 businesses.",
        "The Environment Minister said: \"Families who have been flooded two or three times in a decade deserve "
        "to know that help is coming. These schemes will give them that certainty.\"",
        "Notes to editors",
        "The full list of towns is published alongside this notice. Schemes will begin in order of risk, starting "
        "in spring 2027.",
    ]
    body = f"""<div class="gov-header"><a href="/">GOV.EXAMPLE</a></div>
<div class="phase-banner">BETA This is a new service. Your feedback will help us improve it.</div>
<main id="content"><div class="gem-title"><span class="context">Press release</span><h1>{esc(title)}</h1></div>
<p class="lead">Programme to protect more than 50,000 homes.</p>
<div class="metadata"><dl><dt>From:</dt><dd><a href="/org/env">Department for Environment</a></dd><dt>Published</dt><dd>8 December 2026</dd></dl></div>
<div class="govspeak">{ps(text[:3])}<h2>{esc(text[3])}</h2>{ps(text[4:])}</div>
<div class="share">Share this page <a>Facebook</a> <a>X</a></div>
<div class="feedback">Is this page useful? <a>Yes</a> <a>No</a> <a>Report a problem with this page</a></div>
<div class="related-nav"><h2>Explore the topic</h2><ul><li><a>Flooding and coastal change</a></li><li><a>Environment</a></li></ul></div></main>
<footer><p>All content is available under the Open Government Licence v3.0, except where otherwise stated</p><p>&copy; Crown copyright</p></footer>"""
    return "gov-notice", html5_page(title, site, body), text


def university_news():
    title = "Engineering students design low-cost water filter"
    site = "University of Northfield"
    text = [
        "A team of third-year engineering students has designed a water filter that costs less than two pounds "
        "to make and removes 99 per cent of bacteria from river water.",
        "The filter uses layers of sand, charcoal and a clay disc fired with sawdust, which burns away to leave "
        "tiny pores. The students tested it on samples from the River Aire over six weeks.",
        "\"We wanted something a village could build with what it already has,\" said team member Priya Nair. "
        "The team will take the design to a field trial in Malawi next summer with the charity Clean Source.",
    ]
    body = f"""<div class="uni-top">{nav(["Study", "Research", "About", "News", "Alumni"])}</div>
<div class="page-container"><div class="sidebar-left"><h3>News</h3><ul><li><a>All news</a></li><li><a>Press office</a></li><li><a>Media contacts</a></li></ul></div>
<div class="main-col"><h1>{esc(title)}</h1><div class="news-date">Thursday 10 December 2026</div>
<figure><img src="/f.jpg"><figcaption>The filter being tested in the lab.</figcaption></figure>
{ps(text)}
<div class="further-info"><h3>Further information</h3><p>Press Office, University of Northfield. Email press@northfield.example, tel 0113 555 0100.</p></div>
<div class="categories">Categories: Engineering, Student news, Global</div></div></div>
<footer class="uni-footer"><p>&copy; University of Northfield 2026. Registered charity no. 1145123.</p><p>Freedom of information | Privacy | Cookies | Accessibility statement</p></footer>"""
    return "university-news", html5_page(title, site, body), text


def match_report():
    title = "Harbour City 3-1 Eastfield: Okafor double sends City top"
    site = "Sports Desk"
    text = [
        "Two goals from Samuel Okafor took Harbour City to the top of the table as they came from behind to "
        "beat Eastfield at the Quayside Stadium.",
        "Eastfield led after eleven minutes when Luca Brandt turned in a low cross, but City pressed high and "
        "were level before the break through Okafor's header.",
        "The substitute Mateo Ruiz put City ahead with twenty minutes left, and Okafor added the third from "
        "the penalty spot after Brandt had handled.",
        "City manager Grace Holm said her side had \"earned the right to dream\" after a sixth win in seven games.",
    ]
    stats = "".join(f"<tr><td>{a}</td><td>{k}</td><td>{b}</td></tr>" for a, k, b in
                    [("58%", "Possession", "42%"), ("17", "Shots", "8"), ("7", "On target", "2"),
                     ("6", "Corners", "3"), ("9", "Fouls", "14")])
    body = f"""<main><article><h1>{esc(title)}</h1>
<div class="byline">By Ian Ford, Football Correspondent, at the Quayside Stadium</div>
<div class="scoreline"><span>Harbour City</span> <b>3</b> - <b>1</b> <span>Eastfield</span><p>Okafor 38', 81' pen, Ruiz 70' | Brandt 11'</p></div>
<div class="article-body">{ps(text[:2])}
<aside class="match-stats"><h3>Match stats</h3><table><tr><th>City</th><th></th><th>Eastfield</th></tr>{stats}</table></aside>
{ps(text[2:])}</div>
<div class="lineups"><h3>Line-ups</h3><p>Harbour City: Lind; Moss, Adeyemi, Park, Vance; Okafor, Reid, Costa; Hale, Sun, Quinn. Subs: Ruiz, Obi.</p>
<p>Eastfield: Marsh; Cole, Dunn, Frey, Ito; Brandt, Soto, Khan; Lowe, Neri, Pike.</p><p>Referee: M. Clarke. Attendance: 31,402.</p></div>
{share_bar()}{related(["Table: City go top", "Eastfield sack assistant", "Transfer gossip"])}</article></main>
{legal_footer(site, "Sports Desk Media GmbH")}"""
    return "match-report", html5_page(title, site, body), text


def ruling_summary():
    title = "Court rules landlord must repay deposit with penalty"
    site = "Law Report"
    text = [
        "The Court of Appeal has ruled that a landlord who failed to protect a tenant's deposit must repay it "
        "together with a penalty of three times its value, even though the tenancy had been renewed twice.",
        "The landlord argued that each renewal created a new tenancy and that the deadline for protecting the "
        "deposit began again each time. The court rejected that argument.",
        "Lady Justice Moreno said the rules were meant to protect tenants from the start of their tenancy and "
        "could not be read so as to reward a landlord who had ignored them for years.",
        "Held: Appeal dismissed. The penalty applies to each tenancy during which the deposit was unprotected.",
    ]
    body = f"""<div id="wrapper"><div id="header">{nav(["Cases", "Statutes", "Commentary", "Subscribe"])}</div>
<div id="content"><h1>{esc(title)}</h1>
<table class="case-details"><tr><th>Case</th><td>Harding v Pell Properties Ltd</td></tr><tr><th>Court</th><td>Court of Appeal (Civil Division)</td></tr>
<tr><th>Judges</th><td>Moreno LJ, Akande LJ, Price LJ</td></tr><tr><th>Date</th><td>9 December 2026</td></tr><tr><th>Citation</th><td>[2026] EWCA Civ 1442</td></tr></table>
<div class="summary">{ps(text)}</div>
<div class="disclaimer"><p>This summary is provided for information only and does not constitute legal advice. Law Report accepts no liability for any reliance placed on it. Subscribers can read the full judgment.</p></div>
</div>{legal_footer(site, "Law Report Publishing Ltd")}</div>"""
    return "ruling-summary", old_page(title, site, body), text


def weather_warning():
    title = "Yellow warning of snow and ice for the north"
    site = "National Weather Office"
    text = [
        "Snow showers will spread south on Thursday night, with 2 to 5 cm likely on lower ground and up to "
        "15 cm above 300 metres.",
        "Ice will form on untreated roads and pavements as temperatures fall below freezing after dark.",
        "What to expect",
        "Some roads may be blocked by snow, with longer journey times by bus and car.",
        "Some rural communities could be cut off for a short time.",
        "Power cuts are possible, and mobile phone coverage may be affected.",
    ]
    body = f"""<header class="wx-header">{nav(["Forecast", "Warnings", "Maps", "Climate", "Learn"])}</header>
<main><div class="warning-panel"><h1>{esc(title)}</h1>
<dl class="warning-meta"><dt>Valid from</dt><dd>18:00 Thu 17 Dec</dd><dt>Valid to</dt><dd>12:00 Fri 18 Dec</dd><dt>Issued</dt><dd>10:15 Mon 14 Dec</dd></dl>
<div class="warning-text">{ps(text[:2])}<h2>{esc(text[2])}</h2><ul>{"".join(f"<li>{esc(t)}</li>" for t in text[3:])}</ul></div>
<div class="regions"><h3>Areas affected</h3><ul><li>North East</li><li>North West</li><li>Yorkshire</li></ul></div>
<div class="help"><p>Prepare for the weather: check our advice page. Sign up for warning emails. Download our app.</p></div></div></main>
<footer><p>&copy; Crown copyright. National Weather Office. Privacy policy. Cookies. Accessibility.</p></footer>"""
    return "weather-warning", html5_page(title, site, body), text


def launch_post():
    title = "Introducing Tern 2: a lighter e-reader with a warmer screen"
    site = "Tern Blog"
    text = [
        "Today we are launching Tern 2, the second generation of our e-reader. It weighs 158 grams, a quarter "
        "less than the first Tern, and its screen can now shift from cool white to a warm amber at night.",
        "Battery life is up to eight weeks with half an hour of reading a day. The case is made from 70 per "
        "cent recycled plastic, and the battery can be replaced at home with a single screw.",
        "Tern 2 costs 129 pounds and ships from January 12. Owners of the first Tern can trade it in for 40 "
        "pounds off.",
    ]
    body = f"""<div class="blog-shell"><header>{nav(["Shop", "Blog", "Support"])}<a class="cart">Cart (0)</a></header>
<article class="post"><h1 class="post-title">{esc(title)}</h1><div class="post-meta"><img class="avatar" src="/a.png"> Jonas Lie, Head of Product &middot; 5 min read</div>
<div class="post-content">{ps(text)}<p><a class="button" href="/shop/tern2">Pre-order now</a></p></div>
<div class="post-footer">{tags(["Product", "Launch"])}<div class="author-box"><b>Jonas Lie</b> leads product at Tern. He has worked on e-readers since 2014.</div></div></article>
<section class="more-posts"><h3>More from the blog</h3><ul><li><a>How we test batteries</a></li><li><a>Our new repair programme</a></li></ul></section>
{newsletter(site)}</div>"""
    return "launch-post", html5_page(title, site, body), text


def newsletter_copy():
    title = "The Week in Housing: rents rise, starts fall"
    site = "Housing Brief"
    text = [
        "Good morning. Rents rose again in November, while the number of new homes started fell to its lowest "
        "level since 2013. Here is what you need to know.",
        "Rents up 6.1 per cent",
        "Average rents for new lets rose 6.1 per cent on a year earlier, the official figures show. The rise was "
        "fastest in the north-west, at 8.4 per cent.",
        "Building slows",
        "Builders started 31,000 homes in the third quarter, down 19 per cent. Builders blame high interest rates "
        "and the cost of materials.",
        "That's all for this week. Reply to this email with your questions and we will answer the best next time.",
    ]
    body = f"""<table width="100%" bgcolor="#f4f4f4"><tr><td align="center">
<table width="600" class="email-wrapper"><tr><td class="preheader">View this email in your browser</td></tr>
<tr><td class="logo"><img src="/logo.png" alt="Housing Brief"></td></tr>
<tr><td class="content"><h1>{esc(title)}</h1>
<p>{esc(text[0])}</p><h2>{esc(text[1])}</h2><p>{esc(text[2])}</p><h2>{esc(text[3])}</h2><p>{esc(text[4])}</p><p>{esc(text[5])}</p></td></tr>
<tr><td class="sponsor"><p>Sponsored: Compare mortgage rates in minutes with RateFinder.</p></td></tr>
<tr><td class="footer"><p>You are receiving this email because you signed up at housingbrief.example. <a>Unsubscribe</a> | <a>Update preferences</a> | <a>Forward to a friend</a></p><p>Housing Brief, 4 Mill Lane, Bristol BS1 4AA</p></td></tr>
</table></td></tr></table>"""
    return "newsletter-copy", old_page(title, site, body), text


def release_notes():
    title = "Release notes: version 4.2"
    site = "Parcelkit Docs"
    text = [
        "Version 4.2 adds support for signed archives and makes uploads resumable. It also drops support for "
        "the old configuration format, which has been deprecated since 3.0.",
        "New features",
        "Archives can be signed with an Ed25519 key and verified on download.",
        "Uploads that fail part-way resume from the last completed chunk.",
        "The new --dry-run flag prints what a command would do without changing anything.",
        "Bug fixes",
        "Fixed a crash when a file name contained a newline.",
        "Progress bars no longer flicker on slow terminals.",
        "Upgrading",
        "Run the following command to convert an old configuration file:",
        "parcelkit config migrate --in old.ini --out parcelkit.toml",
    ]
    items = lambda xs: "<ul>" + "".join(f"<li>{esc(x)}</li>" for x in xs) + "</ul>"
    body = f"""<div class="docs"><nav class="docs-sidebar"><ul><li><a>Getting started</a></li><li><a>Configuration</a></li><li><a>CLI reference</a></li><li><a>Release notes</a></li></ul></nav>
<main class="docs-content"><h1>{esc(title)}</h1><p class="date">Released 11 December 2026</p>
<p>{esc(text[0])}</p><h2>{esc(text[1])}</h2>{items(text[2:5])}<h2>{esc(text[5])}</h2>{items(text[6:8])}
<h2>{esc(text[8])}</h2><p>{esc(text[9])}</p><pre><code>{esc(text[10])}</code></pre>
<div class="page-nav"><a>&larr; Version 4.1</a> <a>Version 4.3 &rarr;</a></div>
<div class="edit">Edit this page on GitHub. Last updated 11 December 2026.</div></main></div>"""
    return "release-notes", html5_page(title, site, body), text


def howto_steps():
    title = "How to back up a folder every night with cron"
    site = "Shell Notes"
    text = [
        "A nightly copy of your work folder takes five minutes to set up and needs nothing beyond rsync and cron.",
        "Step 1: Install rsync",
        "Most systems have it already. If not, install it with your package manager:",
        "sudo apt install rsync",
        "Step 2: Write the backup command",
        "Test the command by hand first, so that you see any errors:",
        "rsync -a --delete ~/work/ /mnt/backup/work/",
        "Step 3: Add it to your crontab",
        "Run crontab -e and add this line to run the backup at 2 am every day:",
        "0 2 * * * rsync -a --delete ~/work/ /mnt/backup/work/",
        "Check the next morning that the files arrived.",
    ]
    parts = [f"<p>{esc(text[0])}</p>", "<ol class=\"steps\">"]
    for i in (1, 4, 7):
        parts.append(f"<li><h3>{esc(text[i])}</h3><p>{esc(text[i + 1])}</p><pre>{esc(text[i + 2])}</pre></li>")
    parts.append(f"</ol><p>{esc(text[10])}</p>")
    body = f"""<div class="site"><header>{nav(["Home", "Linux", "Networking", "About"])}</header>
<div class="row"><article class="entry"><h1 class="entry-title">{esc(title)}</h1><p class="meta">Posted on December 6, 2026 by admin in Linux</p>
<div class="ad-slot">Advertisement</div><div class="entry-content">{"".join(parts)}</div>
<div class="was-helpful">Was this helpful? <button>Yes</button> <button>No</button></div>
<div class="post-nav"><a>Previous: Finding large files</a> <a>Next: SSH keys explained</a></div></article>
<aside class="widget-area"><h3>Categories</h3><ul><li>Linux (42)</li><li>Networking (17)</li></ul><h3>Archives</h3><ul><li>December 2026</li><li>November 2026</li></ul></aside></div>
{comment_thread(4)}</div>"""
    return "howto-steps", html5_page(title, site, body), text


def book_review():
    title = "The Salt Road by Maren Holt review - a quiet, brilliant debut"
    site = "The Reader"
    text = [
        "Maren Holt's first novel follows three generations of a family that has worked the same salt marsh on "
        "the Essex coast since the war.",
        "Holt writes about work with unusual care. The raking, the drying, the weather watched from the kitchen "
        "window: all of it is precise without ever becoming a lecture.",
        "The middle section, told by the grandmother as she loses her memory, is the book's triumph. It is "
        "funny and painful at once.",
        "If the ending is a little neat, it hardly matters. This is one of the best debuts of the year.",
    ]
    body = f"""<main><article class="review"><h1>{esc(title)}</h1><p class="standfirst">A family saga set on the Essex marshes.</p>
<p class="byline">Reviewed by Claire Dunmore</p><div class="stars" aria-label="4 out of 5 stars">&#9733;&#9733;&#9733;&#9733;&#9734;</div>
<div class="review-body">{ps(text)}</div>
<div class="book-info"><p>The Salt Road by Maren Holt is published by Fenwick Press (16.99 pounds, 320 pages). To support The Reader, buy a copy from our bookshop. Delivery charges may apply.</p></div>
{share_bar()}{related(["The best novels of 2026", "Five books about the sea"], "You might also like")}</article></main>
{legal_footer(site, "Reader Publications Ltd")}"""
    return "book-review", html5_page(title, site, body), text


def letters_page():
    title = "Letters: The bus cuts will leave villages stranded"
    site = "Valley Gazette"
    text = [
        "The council's plan to cut the number 42 bus to two journeys a day will leave Upper Marston without a way "
        "to reach the surgery or the shops. Many of us do not drive. I urge councillors to think again.",
        "Margaret Ellis, Upper Marston",
        "I was delighted to read that the old library is to become a youth centre. My children will finally have "
        "somewhere to go after school that is warm and safe.",
        "Dan Okoro, Westbridge",
        "Your report on the bypass said it would save ten minutes. In my experience it adds ten, because of the "
        "new roundabout. Has anyone at the council actually driven it?",
        "R. Patel, Hillside",
    ]
    letters = "".join(f'<div class="letter"><p>{esc(text[i])}</p><p class="sig"><em>{esc(text[i + 1])}</em></p></div>'
                      for i in range(0, 6, 2))
    body = f"""<div class="container"><div class="header">{nav()}</div><div class="content">
<h1>{esc(title)}</h1><p class="intro-note">Send your letters to letters@valleygazette.example. Letters may be edited for length. Please include your full address.</p>
{letters}
{share_bar()}</div><div class="sidebar">{most_read(6)}</div>
{legal_footer(site, "Valley Gazette Ltd")}</div>"""
    return "letters-page", html5_page(title, site, body), text


def travel_guide():
    title = "48 hours in Porto"
    site = "Wander"
    text = [
        "Porto rewards slow walkers. Its steep lanes tumble down to the Douro river, and almost every corner "
        "offers a view of tiled facades and red roofs.",
        "Day one",
        "Start at the Bolhao market for coffee and a custard tart, then walk down to the Ribeira district. Cross "
        "the Dom Luis I bridge on the upper deck for the best view of the city.",
        "Day two",
        "Take the tram along the river to Foz, where the Douro meets the Atlantic. Lunch on grilled sardines "
        "and spend the afternoon on the beach promenade.",
        "Getting there",
        "Direct flights run from most UK airports in about two and a half hours. The metro runs from the airport "
        "to the centre in half an hour.",
    ]
    body = f"""<div class="page"><header>{nav(["Destinations", "Guides", "Deals", "Inspiration"])}</header>
<div class="hero"><h1>{esc(title)}</h1><p class="hero-credit">Photo: Getty Images</p></div>
<div class="guide"><div class="disclosure">This article contains affiliate links. We may earn a commission if you book through them.</div>
<p>{esc(text[0])}</p><h2>{esc(text[1])}</h2><p>{esc(text[2])}</p>
<div class="hotel-card"><h4>Where to stay</h4><p>Casa do Rio, doubles from 120 euros. <a>Check prices</a></p></div>
<h2>{esc(text[3])}</h2><p>{esc(text[4])}</p><h2>{esc(text[5])}</h2><p>{esc(text[6])}</p></div>
<div class="deals-box"><h3>Top deals</h3><ul><li>Porto city break from 199 pounds</li><li>Lisbon and Porto by train</li></ul></div>
{newsletter(site)}{legal_footer(site, "Wander Media Ltd")}</div>"""
    return "travel-guide", html5_page(title, site, body), text


def science_item():
    title = "Bees learn to count to four, study finds"
    site = "Science Today"
    text = [
        "Honeybees can be trained to pick out a card showing four shapes from cards showing three or five, "
        "researchers have found.",
        "The team rewarded bees with sugar water when they landed on the correct card. After about 50 visits, "
        "most bees chose the right card eight times in ten, even when the shapes were changed.",
        "\"It suggests that counting small numbers does not need a large brain,\" said Dr Ana Ferreira, who "
        "led the study.",
    ]
    body = f"""<main><article><h1>{esc(title)}</h1><div class="source">Source: University of Lisbon</div><div class="date">December 9, 2026</div>
<div class="story">{ps(text)}</div>
<div class="story-source"><h3>Story Source:</h3><p>Materials provided by University of Lisbon. Note: Content may be edited for style and length.</p></div>
<div class="journal-ref"><h3>Journal Reference:</h3><ol><li>Ana Ferreira, Tom Hale, Li Wen. Numerical discrimination in honeybees. Animal Cognition, 2026; 29 (4): 211 DOI: 10.1000/ac.2026.0211</li></ol></div>
<div class="cite"><h3>Cite This Page:</h3><p>University of Lisbon. "Bees learn to count to four, study finds." Science Today, 9 December 2026.</p></div>
{related(["Ants use the sun to navigate", "Why crows remember faces"])}</article></main>"""
    return "science-item", html5_page(title, site, body), text


def club_newsletter():
    title = "St Aidan's Parish News - December"
    site = "St Aidan's Church"
    text = [
        "Thank you to everyone who helped with the Christmas fair. We raised 2,340 pounds for the roof appeal, "
        "our best total yet.",
        "Carol service",
        "The carol service will be on Sunday 20 December at 6pm, followed by mince pies in the hall. All are welcome.",
        "Lunch club",
        "The lunch club needs two more volunteers on Wednesdays. If you can help, please speak to Jean after the "
        "morning service.",
    ]
    body = f"""<table width="760" align="center" border="0"><tr><td colspan="2"><img src="/banner.gif" alt="St Aidan's Church"></td></tr>
<tr><td width="160" valign="top" class="menu"><a href="/">Home</a><br><a href="/services">Services</a><br><a href="/news">News</a><br><a href="/contact">Contact</a></td>
<td valign="top"><font face="Arial" size="2"><b><font size="4">{esc(title)}</font></b><br><br>
{esc(text[0])}<br><br><b>{esc(text[1])}</b><br>{esc(text[2])}<br><br><b>{esc(text[3])}</b><br>{esc(text[4])}<br><br>
<i>Registered charity no. 1132456. Website updated 1 December 2026.</i></font></td></tr>
<tr><td colspan="2" align="center"><font size="1">&copy; 2026 St Aidan's Parish Church Council</font></td></tr></table>"""
    return "club-newsletter", old_page(title, site, body, "iso-8859-1"), text


def td_article():
    title = "Mill to reopen as a museum after 30 years"
    site = "Dales Echo"
    text = [
        "The Lowther cotton mill, closed since 1996, will reopen next summer as a museum of the town's textile "
        "history after a 4 million pound restoration.",
        "Volunteers have spent three years cataloguing machines, pattern books and wage ledgers found in the "
        "mill's cellars.",
        "The museum's director, Helen Shaw, said: \"These are the records of ordinary people's working lives. "
        "We want visitors to find their grandparents here.\"",
    ]
    body = f"""<table width="100%" cellpadding="0"><tr><td colspan="3" class="top">{nav()}</td></tr>
<tr><td width="180" valign="top" class="left"><b>Sections</b><br><a>News</a><br><a>Sport</a><br><a>Property</a><br><a>Jobs</a></td>
<td valign="top" class="story"><h1>{esc(title)}</h1><span class="date">Tuesday, December 8, 2026</span><br>
<table><tr><td class="txt"><p>{esc(text[0])}</p></td></tr><tr><td class="txt"><p>{esc(text[1])}</p></td></tr><tr><td class="txt"><p>{esc(text[2])}</p></td></tr></table>
<span class="print"><a>Print this story</a> | <a>Email this story</a></span></td>
<td width="200" valign="top" class="right">{most_read(8)}</td></tr>
<tr><td colspan="3">{legal_footer(site, "Dales Echo Newspapers Ltd")}</td></tr></table>"""
    return "td-article", old_page(title, site, body), text


def font_article():
    title = "Record turnout at the village show"
    site = "Marston Life"
    text = [
        "More than 3,000 people came to the Marston village show on Saturday, the biggest crowd in its 80-year "
        "history.",
        "The giant vegetable class drew 64 entries. The winning marrow, grown by retired postman Bill Fenn, "
        "weighed 41 kilograms.",
        "Organisers thanked the 120 volunteers who set up the marquees in the rain the day before.",
    ]
    body = f"""<center><font face="Verdana" size="5" color="#003366"><b>Marston Life</b></font></center><hr>
<font face="Verdana" size="2"><a href="/">Home</a> | <a href="/news">News</a> | <a href="/events">Events</a></font><hr>
<font face="Verdana" size="4"><b>{esc(title)}</b></font><br><font size="1" color="gray">Posted 7/12/2026</font><p>
<font face="Verdana" size="2">{esc(text[0])}</font></p><p><font face="Verdana" size="2">{esc(text[1])}</font></p><p><font face="Verdana" size="2">{esc(text[2])}</font></p>
<hr><font size="1">Page hits: 10482 | <a href="/guestbook">Sign our guestbook</a> | Webmaster: webmaster@marston.example</font>"""
    return "font-article", old_page(title, site, body, "windows-1252"), text


def br_runs():
    title = "Council tax to rise by 4.99 per cent"
    site = "Borough News"
    text = [
        "Council tax in the borough will rise by 4.99 per cent from April, the maximum allowed without a "
        "referendum.",
        "A band D household will pay an extra 96 pounds a year. The council says the money will go to adult "
        "social care, which now takes 46 per cent of its budget.",
        "Opposition councillors said residents were being asked to pay more for fewer services, pointing to "
        "the closure of two libraries last year.",
        "The budget will be voted on at a full council meeting on February 24.",
    ]
    body = f"""<div id="page"><div id="top">{nav()}</div><div id="main"><div class="headline">{esc(title)}</div>
<div class="dateline">By Staff Reporter | 4 December 2026</div>
<div class="bodytext">{"<br /><br />".join(esc(p) for p in text)}<br /><br /><a href="/news">&laquo; Back to news</a></div>
<div class="ad">ADVERTISEMENT</div></div><div id="side">{most_read(7)}{service_box(site)}</div></div>
{legal_footer(site, "Borough News Group")}"""
    return "br-runs", old_page(title, site, body), text


def amp_story():
    title = "Ferry service resumes after storm damage"
    site = "Island Times"
    text = [
        "The ferry between the mainland and the island resumed on Monday morning, five days after a storm "
        "damaged the pier at Port Sellis.",
        "Engineers worked through the weekend to repair the ramp. The operator said timetables would be "
        "normal from Tuesday.",
        "Islanders had relied on a small passenger boat for food and medicine deliveries during the closure.",
    ]
    page = f"""<!doctype html><html amp lang="en"><head><meta charset="utf-8"><title>{esc(title)} - {esc(site)}</title>
<link rel="canonical" href="https://islandtimes.example/news/ferry"><script async src="https://cdn.ampproject.org/v0.js"></script>
<style amp-custom>body{{font-family:serif}}</style></head><body>
<amp-sidebar id="menu" layout="nodisplay">{nav()}</amp-sidebar>
<header class="amp-header"><button on="tap:menu.toggle">Menu</button><a href="/">Island Times</a></header>
<amp-analytics type="gtag"><script type="application/json">{{"vars": {{"id": "G-1"}}}}</script></amp-analytics>
<main><h1 class="amp-title">{esc(title)}</h1><div class="amp-byline">Island Times reporter</div>
<amp-img src="/ferry.jpg" width="800" height="450" layout="responsive" alt="The ferry"></amp-img>
<div class="amp-body">{ps(text)}</div>
<amp-ad width="300" height="250" type="doubleclick" data-slot="/1/island"></amp-ad>
<div class="amp-related"><h3>More news</h3><ul><li><a>Harbour fees frozen</a></li><li><a>School roof repaired</a></li></ul></div></main>
<footer class="amp-footer"><p>&copy; 2026 Island Times. All rights reserved.</p><a href="https://islandtimes.example/news/ferry">View full site</a></footer>
</body></html>
"""
    return "amp-story", page, text


def jsonld_only():
    title = "Hospital waiting lists fall for third month"
    site = "Health Wire"
    text = [
        "Waiting lists for planned hospital treatment fell for the third month in a row in October, to 7.2 "
        "million, official figures show.",
        "The number of people waiting more than a year fell by 11,000 to 280,000. Managers credited extra "
        "weekend clinics and a new booking system.",
        "Patient groups welcomed the fall but said waits for mental health services were still rising.",
    ]
    data = {"@context": "https://schema.org", "@type": "NewsArticle", "headline": title,
            "datePublished": "2026-12-10T07:00:00Z", "author": {"@type": "Person", "name": "Ruth Adler"},
            "articleBody": "\n\n".join(text)}
    head = f'\n<script type="application/ld+json">{json.dumps(data)}</script>'
    body = f"""<div id="root"><div class="app-shell"><header>{nav()}</header>
<div class="loading-placeholder"><div class="spinner"></div><p>Loading article...</p><noscript>Please enable JavaScript to read this article.</noscript></div>
<footer><p>&copy; 2026 Health Wire Ltd. All rights reserved. Terms. Privacy.</p></footer></div></div>
<script src="/static/app.bundle.js"></script>"""
    return "jsonld-only", html5_page(title, site, body, head), text


def recall_notice():
    title = "Supermarket recalls peanut butter over salmonella fears"
    site = "Consumer Watch"
    text = [
        "FreshWay is recalling its own-brand smooth peanut butter because it may contain salmonella.",
        "The recall covers 340g jars with best-before dates from June 2027 to August 2027. No other FreshWay "
        "products are affected.",
        "Customers should not eat the product and can return it to any store for a full refund, with or "
        "without a receipt.",
    ]
    body = f"""<main class="container"><div class="row"><div class="col-8"><article>
<div class="label">PRODUCT RECALL</div><h1>{esc(title)}</h1><time datetime="2026-12-11">11 December 2026</time>
{ps(text)}
<table class="product-details"><tr><th>Product</th><td>FreshWay Smooth Peanut Butter</td></tr><tr><th>Pack size</th><td>340g</td></tr><tr><th>Best before</th><td>June 2027 - August 2027</td></tr></table>
<div class="subscribe-alerts"><h4>Get recall alerts</h4><p>Sign up to get email or text alerts when a product is recalled.</p><button>Subscribe</button></div>
</article></div><div class="col-4">{most_read(5, "Latest alerts")}</div></div></main>
{cookie_banner(site)}{legal_footer(site, "Consumer Watch Ltd")}"""
    return "recall-notice", html5_page(title, site, body), text


def event_preview():
    title = "Winter lights festival returns to the riverside"
    site = "What's On Leeds"
    text = [
        "The winter lights festival returns to the riverside from December 18, with twelve new installations "
        "by artists from across Europe.",
        "Highlights include a 30-metre tunnel of light under the railway arches and a floating sculpture that "
        "changes colour with the sound of the crowd.",
        "Entry is free, but timed tickets are needed for the tunnel at weekends.",
    ]
    body = f"""<div class="wrapper"><header>{nav(["Events", "Food", "Music", "Family"])}</header>
<div class="event-page"><h1>{esc(title)}</h1>
<div class="event-card"><ul><li><b>When:</b> 18 December - 3 January, 5pm - 10pm</li><li><b>Where:</b> Riverside Walk</li><li><b>Price:</b> Free</li></ul><a class="btn">Add to calendar</a> <a class="btn">Get directions</a></div>
<div class="event-description">{ps(text)}</div>
<div class="nearby"><h3>Nearby events</h3><ul><li><a>Christmas market</a></li><li><a>Ice rink at the square</a></li></ul></div></div>
{newsletter(site)}{legal_footer(site, "WOL Media Ltd")}</div>"""
    return "event-preview", html5_page(title, site, body), text


def company_results():
    title = "Brightline Foods profits up 12 per cent as prices ease"
    site = "Market Report"
    text = [
        "Brightline Foods reported a 12 per cent rise in half-year profits on Thursday, helped by lower "
        "wheat and energy prices.",
        "Pre-tax profit rose to 184 million pounds on revenue of 2.1 billion. The company raised its dividend "
        "by 5 per cent.",
        "Chief executive Nadia Brooks said shoppers were \"cautious but steady\" and warned that wage costs "
        "would rise next year.",
        "Shares rose 3 per cent in morning trading.",
    ]
    body = f"""<div class="site-wrap"><header>{nav(["Markets", "Companies", "Economy", "Personal finance"])}</header>
<div class="ticker-bar"><span>FTSE 100 8,241.3 +0.4%</span> <span>GBP/USD 1.27</span> <span>Brent 74.10</span></div>
<main><article><h1>{esc(title)}</h1><div class="author">Lena Fox, Markets Reporter</div>
<div class="article-text">{ps(text)}</div>
<div class="quote-box"><h4>BRL.L</h4><p>412.6p +12.0 (+3.0%)</p><p>Data delayed at least 15 minutes. Source: Exchange data.</p></div>
<div class="disclaimer"><p>This article is for information only and is not investment advice. Capital at risk.</p></div>
{share_bar()}</article></main>{legal_footer(site, "Market Report Ltd")}</div>"""
    return "company-results", html5_page(title, site, body), text


def wiki_stub():
    title = "Harwick Lighthouse"
    site = "Localpedia"
    text = [
        "Harwick Lighthouse is a disused lighthouse on the headland north of Harwick, built in 1854 and "
        "decommissioned in 1987.",
        "The tower is 26 metres tall and built of local granite. Its original lens is on display in the town "
        "museum.",
        "History",
        "The light was built after the loss of the brig Margaret with all hands in 1849. Keepers lived on site "
        "until the light was automated in 1962.",
    ]
    body = f"""<div id="mw-page"><div id="mw-head">{nav(["Main page", "Random article", "Help"])}</div>
<div id="content"><h1 id="firstHeading">{esc(title)}</h1><div id="siteSub">From Localpedia, the local encyclopedia</div>
<div class="ambox"><b>This article needs more sources.</b></div>
<div id="mw-content-text"><table class="infobox"><tr><th colspan="2">Harwick Lighthouse</th></tr><tr><td>Built</td><td>1854</td></tr><tr><td>Height</td><td>26 m</td></tr></table>
<p>{esc(text[0])}</p><p>{esc(text[1])}</p><h2>{esc(text[2])}<span class="mw-editsection">[edit]</span></h2><p>{esc(text[3])}</p>
<h2>References</h2><ol class="references"><li>Harwick Town Archive, 1990.</li></ol>
<div class="catlinks">Categories: Lighthouses | Buildings completed in 1854</div></div></div>
<div id="footer"><p>This page was last edited on 2 December 2026. Text is available under a Creative Commons licence.</p></div></div>"""
    return "wiki-stub", html5_page(title, site, body), text


PAGES = [forum_post, gov_notice, university_news, match_report, ruling_summary, weather_warning,
         launch_post, newsletter_copy, release_notes, howto_steps, book_review, letters_page,
         travel_guide, science_item, club_newsletter, td_article, font_article, br_runs, amp_story,
         jsonld_only, recall_notice, event_preview, company_results, wiki_stub]
