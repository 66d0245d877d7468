"""More pages of the same kinds in other markup: inline Q/A interviews,
plain-text press releases, corrections, short briefs behind notices,
fan-wiki entries, video pages, results tables, blog recipes."""

from furniture import (esc, ps, links, nav, cookie_banner, legal_footer, service_box,
                       comment_thread, most_read, share_bar, newsletter, tags, related,
                       html5_page, old_page, MOST_READ)


def interview_inline():
    title = "Coach Dana Reyes: \"We stopped being afraid of the big teams\""
    site = "Sports Desk"
    intro = "Dana Reyes took over a side bottom of the league in June. Six months on, they are fourth. We met her at the training ground."
    qa = [
        ("What changed?", "Mostly belief. The players were good enough already. They just did not know it."),
        ("You play a very young side. Is that a risk?", "Every choice is a risk. Young players make mistakes, "
         "but they also run for ninety minutes and they listen."),
        ("What is the target for the season?", "To finish in the top half and to enjoy it. If we do those two "
         "things, the rest will take care of itself."),
    ]
    text = [intro]
    rows = []
    for q, a in qa:
        text += [f"Q: {q}", f"Reyes: {a}"]
        rows.append(f'<div class="txt"><b>Q: {esc(q)}</b></div><div class="txt"><b>Reyes:</b> {esc(a)}</div>')
    body = f"""<div class="wrap"><div class="hdr">{nav()}</div><div class="cols"><div class="c1">
<div class="ttl"><h1>{esc(title)}</h1></div><div class="inf">Interview: Carl Brandt, Chief Football Writer - 7 December 2026, 19:30</div>
<div class="img"><img src="/r.jpg"><div class="cap">Dana Reyes at the club's training ground. (Photo: Sports Desk)</div></div>
<div class="txt">{esc(intro)}</div>{"".join(rows)}
<div class="txt-end"><a href="/football">More football news</a></div>
{share_bar()}</div><div class="c2">{most_read(10, "Top stories")}</div></div>
{legal_footer(site, "Sports Desk Media GmbH")}</div>"""
    return "interview-inline", html5_page(title, site, body), text


def release_plain():
    title = "Harlow Medical Opens New Cancer Centre in Dunmore"
    site = "BusinessNewsLine"
    text = [
        "DUNMORE, Dec. 9, 2026 -- Harlow Medical today opened a new cancer treatment centre in Dunmore, "
        "bringing radiotherapy within 30 minutes of 400,000 people who now travel more than an hour for it.",
        "The centre has two linear accelerators and will treat up to 60 patients a day. It employs 85 staff, "
        "most of them recruited locally.",
        "\"Patients told us the journey was the hardest part of treatment,\" said Dr Simon Achterberg, medical "
        "director of Harlow Medical. \"Now they can be home for lunch.\"",
        "About Harlow Medical",
        "Harlow Medical runs eleven specialist clinics in the north of the country. It treated more than "
        "90,000 patients in 2025.",
        "Media Contact:",
        "Anna Lee",
        "Harlow Medical Communications",
        "+1 555 0199",
        "media@harlow.example",
    ]
    body = f"""<table width="100%"><tr><td class="nav">{nav()}</td></tr><tr><td>
<div class="pr-title"><h1>{esc(title)}</h1></div><div class="pr-date">December 09, 2026 08:00 AM Eastern Standard Time</div>
<div class="pr-body">{"<br><br>".join(esc(p) for p in text[:3])}<br><br>
<b>{esc(text[3])}</b><br>{esc(text[4])}<br><br>
<b>{esc(text[5])}</b><br>{"<br>".join(esc(p) for p in text[6:])}<br><br>###</div>
<div class="pr-tools"><a>Print</a> | <a>Email</a> | <a>RSS</a> | <a>Download PDF</a></div>
<div class="disclaimer">BusinessNewsLine is not responsible for the content of releases. Release distribution by BusinessNewsLine, a Berkshire company. &copy; 2026 BusinessNewsLine. All rights reserved. Privacy statement. Terms of use.</div>
</td></tr></table>"""
    return "release-plain", old_page(title, site, body), text


def correction_story():
    title = "School meals contract goes to new supplier"
    site = "County Standard"
    text = [
        "Editor's note: This article has been updated to include a response from Fresh Plate Ltd.",
        "The county's school meals contract will pass to a new supplier in April after the council ended its "
        "agreement with Fresh Plate Ltd, which has provided meals to 84 schools since 2019.",
        "Parents had complained about small portions and late deliveries. An inspection in September found "
        "that meals at eleven schools arrived after the lunch break had begun.",
        "Fresh Plate said it was disappointed and that rising food costs had made the contract's price "
        "impossible to meet without cuts.",
        "Correction, December 10: An earlier version of this article said the contract covered 48 schools. "
        "It covers 84.",
    ]
    body = f"""<main class="main"><article class="article-page">
<header class="article-header"><a class="section-tag" href="/education">Education</a><h1>{esc(title)}</h1>
<div class="contributors"><div class="author"><a href="/staff/ng">Lucy Ng</a><span class="author-job">Education Reporter</span></div>
<div class="timestamp">Published Dec 9, 2026 · Updated Dec 10, 2026</div></div></header>
<div class="article-body">
<div class="editors-note"><p><em>{esc(text[0])}</em></p></div>
{ps(text[1:3])}
<div class="inline-newsletter"><p>Sign up for our Schools newsletter: the week's education news every Friday.</p><form><input><button>Subscribe</button></form></div>
<p>{esc(text[3])}</p>
<div class="correction-box"><p><strong>{esc(text[4])}</strong></p></div>
</div>
<div class="author-card"><img src="/a/ng.jpg"><div><b>Lucy Ng</b><p>Lucy Ng covers schools and universities for the County Standard. Email her at lucy.ng@countystandard.example or follow her on X @lucyng.</p></div></div>
</article>{related(["New free school approved for Eastgate", "Teacher strike dates announced", "Exam results: the county's best schools"], "More in Education")}</main>
<footer>{service_box(site)}<p>&copy; 2026 County Standard Ltd. All rights reserved.</p></footer>"""
    return "correction-story", html5_page(title, site, body), text


def brief_notices():
    title = "Bin collections move to Tuesdays"
    site = "Riverside Today"
    text = [
        "Household bin collections in Riverside will move from Friday to Tuesday from January 5, the council "
        "said, as part of a change to its collection rounds.",
        "Residents will get a new calendar through the door before Christmas. Garden waste collections will "
        "not change.",
    ]
    privacy = """<div class="privacy-notice"><h3>Your privacy</h3>
<p>We care about your privacy. When you visit our website, we and our trusted partners may collect and process personal data
such as your IP address, device identifiers and browsing history in order to deliver personalised advertising, measure the
performance of content and ads, develop and improve our products, and provide social media features. Some partners process
data on the basis of legitimate interest, which you can object to in the settings. You can change your choices at any time
through the Privacy settings link at the bottom of every page. Your choices will apply to this site only.</p>
<p>Processing purposes: store and access information on a device; use limited data to select advertising; create profiles for
personalised advertising; measure advertising performance; understand audiences through statistics; develop and improve services.</p>
<button>Accept</button> <button>Reject</button> <a>Show purposes</a> <a>Show vendors</a></div>"""
    body = f"""{privacy}<div class="site-wrap"><main><article>
<h1>{esc(title)}</h1><p class="author">Riverside Today reporter</p><p class="time">14 December 2026</p>
<div class="body">{ps(text)}</div>
{newsletter(site)}
</article>
<div class="contact-box"><h3>Contact the newsroom</h3><p>Have a story? Call our newsroom on 01234 567890, message us on WhatsApp on 07700 900123,
or email news@riversidetoday.example. You can also write to us at Riverside Today, 5 Bridge Street, Riverside RS1 2AB.
Our reporters read every message, and we will keep your details confidential if you ask us to.</p></div>
</main>{most_read(10, "Most read")}</div>{legal_footer(site, "Riverside Media Ltd")}"""
    return "brief-notices", html5_page(title, site, body), text


def fanwiki():
    title = "Brass Owl"
    site = "Clockwork Wiki"
    text = [
        "The Brass Owl is a mechanical bird in the novel series The Clockwork Isles. It belongs to the inventor "
        "Hollis Vane and serves as his messenger.",
        "Appearance",
        "The owl is the size of a real barn owl, with brass feathers and eyes of green glass. A key in its back "
        "winds the spring that lets it fly for about an hour.",
        "Role in the story",
        "In the first book the owl carries the map of the isles to Vane's daughter, Ada. In the third it is "
        "broken in the storm and rebuilt by Ada with parts from a clock tower.",
    ]
    body = f"""<div class="global-navigation"><a>Fandom</a> <a>Games</a> <a>Movies</a> <a>TV</a> <a>Start a wiki</a></div>
<div class="page"><main class="page__main"><div class="page-header"><h1 class="page-header__title">{esc(title)}</h1>
<div class="page-header__actions"><a>Edit</a> <a>History</a> <a>Talk (0)</a></div></div>
<div id="content" class="page-content"><div class="mw-parser-output">
<div class="notice-box stub"><b>This article is a stub.</b> You can help Clockwork Wiki by expanding it.</div>
<div class="notice-box spoiler">Warning: This page contains spoilers for the whole series.</div>
<aside class="portable-infobox"><h2>Brass Owl</h2><div class="pi-data"><h3>Owner</h3><div>Hollis Vane</div></div><div class="pi-data"><h3>First appearance</h3><div>The Clockwork Isles</div></div></aside>
<p>{esc(text[0])}</p>
<h2><span class="mw-headline">{esc(text[1])}</span><span class="mw-editsection">[<a>edit</a> | <a>edit source</a>]</span></h2><p>{esc(text[2])}</p>
<h2><span class="mw-headline">{esc(text[3])}</span><span class="mw-editsection">[<a>edit</a> | <a>edit source</a>]</span></h2><p>{esc(text[4])}</p>
</div></div>
<div class="page-footer"><div class="categories">Categories: <a>Machines</a> <a>Characters</a></div>
<div class="license">Community content is available under CC-BY-SA unless otherwise noted.</div></div></main>
<aside class="page__right-rail"><h3>Popular pages</h3><ul>{links(["Hollis Vane", "Ada Vane", "The Clockwork Isles", "Storm of the Third Book"], "/wiki/")}</ul></aside></div>
<footer class="global-footer"><p>Follow us. Overview: What is Fandom? About. Careers. Press. Contact. Terms of Use. Privacy Policy. Do Not Sell or Share My Personal Information.</p></footer>"""
    return "fanwiki", html5_page(title, site, body), text


def video_page():
    title = "Watch: volunteers rebuild a flood-hit village bridge in a weekend"
    site = "Local TV Online"
    text = [
        "More than 200 volunteers rebuilt the footbridge in Alder over a single weekend, three months after "
        "floods swept the old one away.",
        "The new bridge was built from oak donated by a local estate. Video by Kim Soto.",
    ]
    body = f"""<div class="app"><header>{nav()}</header><main><div class="video-player"><div class="player-ui"><button>Play</button><span>2:41</span><button>Mute</button><button>Full screen</button></div>
<div class="up-next"><span>Up next</span><a>Storm damage in pictures</a></div></div>
<div class="video-info"><h1>{esc(title)}</h1><div class="video-meta">13 Dec 2026 · 12,408 views</div>
<div class="video-description">{ps(text)}</div>
<div class="cite-box"><h4>Cite this video</h4><p>Local TV Online. (2026, December 13). Volunteers rebuild a flood-hit village bridge in a weekend [Video]. localtv.example/v/8812</p></div>
{share_bar()}</div>
<div class="video-rail"><h3>More videos</h3><ul>{links(["Storm damage in pictures", "Christmas lights switched on in Linton", "School choir sings for care home", "Sea rescue caught on camera", "Mayor answers your questions"], "/v/")}</ul></div>
</main>{legal_footer(site, "Local TV Online Ltd")}</div>"""
    return "video-page", html5_page(title, site, body), text


def results_table():
    title = "Linton hold on to top spot after late winner"
    site = "Valley Sport"
    text = [
        "Linton stayed top of the league on Saturday after a header in the 88th minute from Joe Marsh gave them "
        "a 2-1 win at Alder.",
        "Alder had led through a penalty from Sam Okoro before half-time, but Linton pressed after the break and "
        "equalised through Tom Vance on the hour.",
        "League table",
        "Team Played Points",
        "Linton 16 38",
        "Portsea 16 35",
        "Alder 16 29",
        "Linton play Portsea at home next Saturday.",
    ]
    body = f"""<div id="container"><div id="header">{nav()}</div><div id="main"><div class="article">
<h1>{esc(title)}</h1><div class="byline">By Rhys Evans | Sunday 13 December 2026</div>
{ps(text[:2])}<h3>{esc(text[2])}</h3>
<table class="league"><tr><th>Team</th><th>Played</th><th>Points</th></tr><tr><td>Linton</td><td>16</td><td>38</td></tr>
<tr><td>Portsea</td><td>16</td><td>35</td></tr><tr><td>Alder</td><td>16</td><td>29</td></tr></table>
<p>{esc(text[7])}</p></div>
{comment_thread(5, "ul")}</div>
<div id="sidebar"><div class="fixtures"><h4>Fixtures</h4><table><tr><td>Sat</td><td>Linton v Portsea</td></tr><tr><td>Sat</td><td>Alder v Dunmore</td></tr><tr><td>Sun</td><td>Kirk v Mell</td></tr></table></div>{most_read(10)}</div>
<div id="footer">&copy; 2026 Valley Sport. All rights reserved. Registered in England No. 1234567.</div></div>"""
    return "results-table", old_page(title, site, body), text


def blog_recipe():
    title = "Grandma's apple cake"
    site = "The Crumbly Kitchen"
    text = [
        "Every autumn my grandmother made this cake with the apples from the tree by her back door. It is "
        "simple, moist and better on the second day.",
        "You can use any apples, but a sharp one like a Bramley keeps the cake from being too sweet.",
        "Ingredients",
        "250g self-raising flour", "200g caster sugar", "3 eggs", "150g butter, melted", "3 apples, sliced",
        "Instructions",
        "Heat the oven to 180C and line a 23cm tin.",
        "Beat the sugar and eggs until pale, then fold in the flour and butter.",
        "Pour into the tin, press the apple slices on top and bake for 45 minutes.",
    ]
    body = f"""<div class="site-container"><header>{nav(["Home", "Recipes", "About", "Shop", "Contact"])}</header>
<div class="content-sidebar-wrap"><main class="content"><article class="post type-post">
<header class="entry-header"><h1 class="entry-title">{esc(title)}</h1><p class="entry-meta">By <span class="entry-author">Rosie</span> on October 2, 2026 · <a>58 Comments</a></p>
<p class="disclosure">This post may contain affiliate links. Please read my disclosure policy.</p>
<a class="wprm-jump">Jump to Recipe</a> <a class="wprm-print">Print Recipe</a></header>
<div class="entry-content">{ps(text[:2])}
<div class="wprm-recipe-container"><div class="wprm-recipe"><h2 class="wprm-recipe-name">Grandma's apple cake</h2>
<div class="wprm-recipe-rating">5 from 31 votes</div><div class="wprm-recipe-times">Prep Time 15 mins Cook Time 45 mins</div>
<h3>{esc(text[2])}</h3><ul>{"".join(f"<li>{esc(i)}</li>" for i in text[3:8])}</ul>
<h3>{esc(text[8])}</h3><ol>{"".join(f"<li>{esc(i)}</li>" for i in text[9:])}</ol>
<div class="wprm-nutrition">Calories: 320kcal</div><p>Tried this recipe? Mention @crumblykitchen or tag #crumblykitchen!</p></div></div>
</div></article>
{comment_thread(6)}</main>
<aside class="sidebar"><div class="about-me"><h4>Hi, I'm Rosie!</h4><p>I share easy family recipes from my little kitchen in Devon. Welcome!</p></div>{most_read(5, "Popular recipes")}</aside></div></div>"""
    return "blog-recipe", html5_page(title, site, body), text


def byline_teasers():
    title = "Hospital waiting lists fall for third month"
    site = "National Herald"
    text = [
        "Waiting lists for planned hospital treatment fell for a third month in a row in October, official "
        "figures show, to 7.1 million cases.",
        "The health department said extra evening and weekend clinics had cleared more than 200,000 cases since "
        "the summer.",
        "But the number of patients waiting more than a year rose slightly, to 290,000, and ambulance response "
        "times remained well above their targets.",
        "Health economists said the fall was welcome but small. \"At this rate it will take ten years to get "
        "back to where we were in 2019,\" said Dr Ruth Mills of the Health Policy Institute.",
    ]
    body = f"""<main><article>
<header><h1>{esc(title)}</h1>
<div class="byline"><p>By <a>Oliver Grant</a></p><p>Health Editor</p><p>and <a>Priya Das</a></p><p>Data Journalist</p></div>
<p class="timestamp">14 December 2026, 06:00 GMT</p><p class="read-time">4 min read</p></header>
<div data-component="text-block">{ps(text[:2])}</div>
<div data-component="links-block"><p><b>Read more:</b></p><ul><li><a>Why hospital queues are so long</a></li><li><a>Ambulance waits: what the figures mean</a></li></ul></div>
<div data-component="text-block">{ps(text[2:])}</div>
<div data-component="tag-list"><ul><li><a>NHS</a></li><li><a>Health</a></li><li><a>Hospitals</a></li></ul></div>
<div class="share"><p>Share</p><p>Save</p></div>
<section class="more-on"><h2>More on this story</h2><ul>{links(["Ambulance targets missed again", "Nurses vote on new pay offer", "Winter plan for hospitals published"])}</ul></section>
</article><section class="top-stories"><h2>Top stories</h2><ul>{links(MOST_READ[:6])}</ul></section>
<section class="features"><h2>Features</h2><ul>{links(MOST_READ[4:])}</ul></section></main>
<footer><p>Copyright 2026 National Herald. The Herald is not responsible for the content of external sites. Read about our approach to external linking.</p></footer>"""
    return "byline-teasers", html5_page(title, site, body), text


def obituary_legacy():
    title = "Robert James Hale Obituary"
    site = "Obituaries Online"
    text = [
        "Robert James Hale, 79, of Linton, passed away peacefully on December 6, 2026, surrounded by his family.",
        "Bob was born on May 2, 1947, in Alder, to James and Mary Hale. He worked for 38 years as a machinist at "
        "Linton Tool and Die, and he never missed a day.",
        "He loved fishing, the Linton football club and his grandchildren, not always in that order.",
        "He is survived by his wife of 55 years, Carol; his children Mark and Julie; and five grandchildren.",
        "A memorial service will be held on Saturday, December 19, at 2 p.m. at Linton Methodist Church. In lieu "
        "of flowers, the family asks that donations be made to the Linton Food Bank.",
    ]
    body = f"""<div id="wrap"><div id="top">{nav(["Obituaries", "Search", "Funeral homes", "Send flowers", "Place an obituary"])}</div>
<div id="obit"><h1>{esc(title)}</h1><div class="obit-dates">1947 - 2026</div><div class="obit-location">Linton</div>
<div class="obit-actions"><a>Send Flowers</a> <a>Share</a> <a>Sign Guest Book</a></div>
<div id="obit-text">{"<br><br>".join(esc(p) for p in text)}</div>
<div class="published">Published by Linton Gazette from Dec. 9 to Dec. 11, 2026.</div>
<div class="funeral-home"><h3>Arrangements under the care of</h3><p>Green and Sons Funeral Home, 22 Church Street, Linton. Phone: (555) 010-2200. Visit their website.</p></div>
<div class="guestbook"><h3>Guest Book (12 entries)</h3>
<div class="gb"><p>Our deepest sympathy to Carol and the family. Bob was a good man and a great neighbour for forty years.</p><span>The Porter family, Dec 9</span></div>
<div class="gb"><p>I worked with Bob at the plant for twenty years. He taught me everything I know about lathes. Rest easy.</p><span>Dan K., Dec 10</span></div>
<div class="gb"><p>Thinking of you all at this sad time. Love from all of us in Alder.</p><span>Sue and Jim, Dec 10</span></div></div>
<div class="flowers-ad"><p>Send flowers to the service of Robert Hale. Same-day delivery available. Order now.</p></div>
</div><div id="foot">&copy; 2026 Obituaries Online, Inc. All rights reserved. Terms of Use. Privacy Policy. Do Not Sell My Personal Information.</div></div>"""
    return "obituary-legacy", old_page(title, site, body), text


def opinion_divs():
    title = "Let children be bored"
    site = "The Weekly Column"
    text = [
        "When I was ten, the summer holidays lasted about a year. There was nothing to do, and so we did "
        "everything: built dens, dammed streams, read every book in the house.",
        "My children's holidays are planned to the hour. Camps, clubs, lessons, screens. They are never bored, "
        "and I am not sure that is good for them.",
        "Psychologists who study boredom say it is the feeling that tells us to look for something new. Take it "
        "away, and you take away the push to invent.",
        "So this summer we are trying something radical: nothing. I will let you know how it goes.",
    ]
    body = f"""<div class="outer"><div class="topnav">{nav()}</div><div class="inner">
<div class="columnist-header"><img src="/c/amy.jpg"><div class="columnist-name">Amy Carter</div><div class="columnist-bio">Amy Carter writes about family life every Saturday. She lives in Bristol with her husband and three children.</div><a>Follow</a></div>
<div class="headline-area"><h1>{esc(title)}</h1><div class="dt">Saturday 12 December 2026</div></div>
<div class="story">{"".join(f"<div class='p'>{esc(p)}</div>" for p in text)}</div>
<div class="more-from"><h3>More from Amy Carter</h3><ul>{links(["Why I gave up my smartphone", "The school run is broken", "In praise of grandparents"], "/amy/")}</ul></div>
<div class="comments-wrap">{comment_thread(6, "div")}</div></div></div>
{legal_footer(site, "Weekly Column Publishing")}"""
    return "opinion-divs", html5_page(title, site, body), text


PAGES = [interview_inline, release_plain, correction_story, brief_notices, fanwiki, video_page,
         results_table, blog_recipe, byline_teasers, obituary_legacy, opinion_divs]
