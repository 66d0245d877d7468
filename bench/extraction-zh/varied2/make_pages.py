#!/usr/bin/python3
"""Writes a second varied batch of Chinese web pages for
bench/extraction_f1.py, of kinds and templates unlike the first batches:
a county government site in table layout, university news, a hospital's
notice, a company's press release and a listed company's announcement,
sports live text, finance flash news, a court judgment, a weather
warning, a copy of a WeChat article, a Q&A answer, a novel's chapter, a
recipe, a travel guide, an encyclopaedia entry, script-rendered pages,
pages in Big5 and GB18030, text set in <font>, <td> and <p align>, and
indented with full-width spaces.

NAME.html is the page (in its own encoding), NAME.txt the main text as a
careful reader would mark it, one block a line (a table's cells a line
each): no title, captions, bylines, source or editor lines, share bars,
related lists, comments or footers; sub-headings and lists in the body
kept. Each expected text was written before the extractor read the page.

About a third of the pages (aside() below, fixed by a hash of the name)
are kept out of tuning and scored only as a last check.

  bench/extraction-zh/varied2/make_pages.py   (rewrites the pages beside it)
"""

import hashlib
import html
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
PAGES = []


def aside(name):
    """True for the pages kept out of tuning."""
    return int(hashlib.sha1(("aside2:" + name).encode()).hexdigest(), 16) % 3 == 0


def page(name, encoding="utf-8"):
    def register(build):
        PAGES.append((name, encoding, build))
        return build
    return register


def e(s):
    return html.escape(s, quote=False)


def ps(paras, attrs=""):
    return "\n".join(f"<p{attrs}>{e(p)}</p>" for p in paras)


def lis(items, prefix="/a/"):
    return "".join(f'<li><a href="{prefix}{i}.html">{e(t)}</a></li>' for i, t in enumerate(items))


def head(title, charset="utf-8", extra=""):
    return (f'<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="{charset}">\n'
            f'<title>{e(title)}</title>\n{extra}'
            '<link rel="stylesheet" href="/css/style.css">\n'
            '<script src="/js/jquery.min.js"></script>\n</head>\n')


def script_json(value):
    """JSON as pages inline it in a script: no raw '<' to end the script early."""
    return json.dumps(value, ensure_ascii=False).replace("<", "\\u003c").replace("/", "\\/")


SP = "\u3000\u3000"  # the two full-width spaces that indent a paragraph


def gov_footer(unit, icp):
    return (f'<div class="footer"><p>主办单位：{unit}　承办：{unit}办公室　地址：城关镇人民路1号　邮编：000000</p>'
            f'<p>网站标识码：0000000001　<a href="#">{icp}</a>　<a href="#">公网安备 00000000000001号</a></p>'
            '<p>建议使用1920×1080分辨率浏览本网站　<a href="/sitemap">网站地图</a>　<a href="/contact">联系我们</a></p></div>')


# ---------------------------------------------------------------- 1
@page("county-gov-table-font-gb2312", "gb2312")
def _():
    body = [
        "12月8日，县政府召开全县冬春农田水利建设推进会，总结今年水利建设工作，部署冬春农田水利建设任务。副县长周国平出席会议并讲话。",
        "会议指出，今年以来，全县共完成小型水库除险加固十二座，新建和改造高标准农田三点二万亩，整治山塘四十六口，清淤渠道一百二十公里，农田灌溉条件明显改善。",
        "会议要求，各乡镇要抓住冬春有利时机，倒排工期、挂图作战，确保明年汛期前全面完成年度任务；要加强工程质量和安全生产监管，严格落实项目法人责任制；要统筹用好各级资金，严禁挤占挪用。",
        "县水利局、县财政局、县农业农村局主要负责人，各乡镇分管负责人参加会议。",
    ]
    rows = "\n".join(f'<tr><td><font size="3" face="宋体">{SP}{e(p)}</font></td></tr>' for p in body)
    page_ = head("全县冬春农田水利建设推进会召开_工作动态_青河县人民政府", "gb2312") + f"""<body>
<table width="1000" align="center" cellpadding="0" cellspacing="0"><tr><td><img src="/images/banner.jpg"></td></tr>
<tr><td class="nav"><a href="/">首页</a> | <a href="/zwgk">政务公开</a> | <a href="/gzdt">工作动态</a> | <a href="/bsfw">办事服务</a> | <a href="/hdjl">互动交流</a> | <a href="/zjqh">走进青河</a></td></tr></table>
<table width="1000" align="center"><tr><td width="260" valign="top">
<table><tr><td class="tit">工作动态</td></tr>{"".join(f'<tr><td><a href="/gzdt/{i}.html">{e(t)}</a></td></tr>' for i, t in enumerate(["县领导督导安全生产工作", "全县冬季森林防火工作会议召开", "县人大常委会召开第二十次会议", "我县举办农村实用技术培训班", "县政协开展民主监督视察活动"]))}</table>
</td><td valign="top">
<table width="100%"><tr><td>当前位置：<a href="/">首页</a> &gt; <a href="/gzdt">工作动态</a></td></tr>
<tr><td align="center"><font size="5" color="#CC0000"><b>全县冬春农田水利建设推进会召开</b></font></td></tr>
<tr><td align="center"><font color="#666666">发布时间：2026-12-09　来源：县水利局　浏览次数：<span id="hits">562</span>　【字体：<a href="#">大</a> <a href="#">中</a> <a href="#">小</a>】</font></td></tr>
<tr><td><hr size="1"></td></tr>
{rows}
<tr><td align="right">【<a href="javascript:window.print()">打印本页</a>】【<a href="javascript:window.close()">关闭窗口</a>】</td></tr>
</table></td></tr></table>
{gov_footer("青河县人民政府", "豫ICP备00000001号")}
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 2
@page("university-news-reviewer-line")
def _():
    body = [
        "12月5日，我校第十五届“挑战杯”大学生课外学术科技作品竞赛决赛在图书馆报告厅举行。经过初赛和复赛，来自十四个学院的三十六件作品进入决赛。",
        "决赛分自然科学类学术论文、哲学社会科学类社会调查报告和科技发明制作三个类别进行。参赛学生通过现场展示和答辩，介绍了作品的研究背景、创新点和应用前景。评审专家从科学性、先进性和现实意义等方面进行了评分。",
        "最终，机械工程学院的《面向丘陵山区的小型果园采摘机器人》等八件作品获特等奖，十二件作品获一等奖。获奖作品将择优推荐参加省赛。",
        "校团委负责人表示，学校将进一步完善科技创新竞赛培育体系，为学生参与科研训练搭建更多平台。",
    ]
    page_ = head("我校举行第十五届“挑战杯”竞赛决赛-北川理工大学新闻网") + f"""<body>
<div class="top"><div class="logo"><img src="/img/logo.png" alt="北川理工大学"></div>
<ul class="menu">{lis(["首页", "学校要闻", "综合新闻", "学院动态", "媒体理工", "校园人物", "图片新闻", "专题报道"], "/c/")}</ul></div>
<div class="main clearfix">
<div class="location">您的位置：<a href="/">首页</a> &gt;&gt; <a href="/zhxw">综合新闻</a> &gt;&gt; 正文</div>
<div class="article">
<h1 class="arti_title">我校举行第十五届“挑战杯”竞赛决赛</h1>
<p class="arti_metas"><span>发布时间：2026-12-07</span><span>作者：校团委 李婷</span><span>点击数：<span>1208</span></span></p>
<div class="entry"><div class="read">
{ps(body, ' style="text-indent:2em"')}
<p style="text-align:center"><img src="/upload/2026/12/ttb.jpg"></p>
<p style="text-align:center">决赛现场</p>
<p style="text-align:right">（文/李婷 图/王浩 审核/陈建国）</p>
</div></div>
<div class="pagelink"><p>上一篇：<a href="/a/1.html">学校召开2026年度科研工作会议</a></p><p>下一篇：<a href="/a/2.html">外国语学院举办英语演讲比赛</a></p></div>
</div>
<div class="sidebar"><h3>热点新闻</h3><ul>{lis(["学校获批两个国家级一流本科专业", "我校教师在国际学术会议上作特邀报告", "2027年研究生招生考试顺利举行", "校领导走访慰问困难职工"])}</ul></div>
</div>
<div class="foot"><p>版权所有 © 北川理工大学党委宣传部　地址：北川市大学路88号</p><p>新闻热线：0000-12345678　投稿邮箱：news@example.edu.cn</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 3
@page("hospital-clinic-notice-table")
def _():
    intro = [
        "尊敬的患者朋友：",
        "因我院门诊楼三楼进行消防设施改造，12月15日至12月21日期间，部分专科门诊将临时调整至门诊楼一楼东侧诊区，具体安排如下：",
    ]
    cells = ["科室", "原诊区", "临时诊区", "皮肤科", "三楼A区", "一楼东侧1-4诊室", "眼科", "三楼B区", "一楼东侧5-8诊室", "耳鼻喉科", "三楼C区", "一楼东侧9-12诊室"]
    outro = [
        "调整期间，挂号、缴费和检查流程不变，患者可通过医院微信公众号预约挂号。如有疑问，请咨询门诊服务中心。",
        "给您带来的不便，敬请谅解。",
        "北川市第一人民医院门诊部",
        "2026年12月10日",
    ]
    table = "<table border=\"1\">" + "".join(
        "<tr>" + "".join(f"<td>{e(c)}</td>" for c in cells[i:i + 3]) + "</tr>" for i in range(0, len(cells), 3)) + "</table>"
    page_ = head("关于部分专科门诊临时调整诊区的通知 - 北川市第一人民医院") + f"""<body>
<div class="header"><a href="/"><img src="/images/logo.png" alt="北川市第一人民医院"></a>
<div class="search"><input type="text" placeholder="搜索医生、科室"><button>搜索</button></div></div>
<div class="nav">{"".join(f'<a href="/{i}">{t}</a>' for i, t in enumerate(["首页", "医院概况", "新闻动态", "就医指南", "科室导航", "专家介绍", "健康科普", "招聘信息"]))}</div>
<div class="wrap"><div class="left"><div class="box"><h4>就医指南</h4><ul>{lis(["门诊时间", "预约挂号", "住院须知", "医保报销", "交通指引"])}</ul></div>
<div class="box"><h4>服务热线</h4><p>预约电话：0000-88886666</p><p>急诊电话：0000-120</p></div></div>
<div class="right"><div class="crumb">当前位置：首页 &gt; 新闻动态 &gt; 通知公告</div>
<div class="detail"><h2>关于部分专科门诊临时调整诊区的通知</h2><div class="info">发布时间：2026-12-10　发布人：门诊部　阅读：3261</div>
<div class="con">{ps(intro)}{table}{ps(outro)}</div></div></div></div>
<div class="footer"><p>Copyright © 2026 北川市第一人民医院 All Rights Reserved.</p><p>地址：北川市中山路12号 电话：0000-88886666 备案号：京ICP备00000002号</p></div>
</body></html>"""
    return page_, intro + cells + outro


# ---------------------------------------------------------------- 4
@page("company-press-release-about")
def _():
    body = [
        "北川，2026年12月3日——国内储能设备制造商云启能源今日宣布，其位于北川高新区的第二生产基地正式投产。新基地年产能为八吉瓦时，主要生产工商业储能系统和户用储能电池。",
        "新基地总投资约二十亿元，采用自动化电芯组装线和智能仓储系统，生产效率较第一基地提高约三成。投产后，公司总产能将达到十五吉瓦时。",
        "“储能市场正处于快速增长期，新基地的投产将帮助我们更好地满足国内外客户的需求。”云启能源董事长徐明轩表示，“我们将继续加大研发投入，提升产品的安全性和循环寿命。”",
        "关于云启能源",
        "云启能源成立于2015年，总部位于北川市，是一家专注于储能系统研发、生产和服务的高新技术企业，产品销往三十多个国家和地区。",
    ]
    page_ = head("云启能源第二生产基地正式投产 | 新闻中心 | 云启能源") + f"""<body>
<header class="site-header"><a class="logo" href="/">云启能源</a><nav>{"".join(f'<a href="/{t}">{t}</a>' for t in ["产品中心", "解决方案", "新闻中心", "投资者关系", "加入我们", "联系我们"])}</nav>
<div class="lang"><a href="/en">EN</a> | <a href="/">中文</a></div></header>
<main><section class="news-detail">
<div class="bread"><a href="/">首页</a> / <a href="/news">新闻中心</a> / 公司新闻</div>
<h1>云启能源第二生产基地正式投产</h1>
<div class="meta"><time>2026-12-03</time><span>分享到：<a href="#">微信</a><a href="#">微博</a><a href="#">领英</a></span></div>
<div class="rich-text">
{ps(body[:3])}
<h3>{e(body[3])}</h3>
{ps(body[4:])}
<p>媒体联系：<br>品牌部 王女士<br>电话：0000-66668888<br>邮箱：pr@example.com</p>
</div>
<div class="prev-next"><a href="/news/1">上一篇：云启能源亮相国际储能展</a><a href="/news/3">下一篇：云启能源获评省级专精特新企业</a></div>
</section></main>
<footer><div class="cols"><div><h5>产品中心</h5><ul>{lis(["工商业储能", "户用储能", "储能电池", "能源管理系统"])}</ul></div>
<div><h5>关注我们</h5><p>扫码关注官方微信</p><img src="/qr.png"></div></div>
<p>© 2026 云启能源科技股份有限公司 版权所有 | 隐私政策 | 法律声明</p></footer>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 5
@page("sports-live-text")
def _():
    intro = [
        "北京时间12月12日晚，2026-2027赛季中国男子篮球联赛第十八轮，北川猛龙主场迎战东川飞鹰。以下为比赛文字直播。",
    ]
    live = [
        "第四节 00:12 比赛结束！北川猛龙主场以98比95险胜东川飞鹰，取得三连胜。",
        "第四节 00:41 飞鹰队外线三分出手不中，猛龙队抢下篮板。",
        "第四节 01:05 猛龙队后卫赵一鸣两罚全中，猛龙队领先3分。",
        "第四节 02:30 飞鹰队请求暂停，双方比分为94比93。",
        "第四节 03:18 赵一鸣突破上篮得手，并造成犯规，加罚命中。",
        "第三节 00:00 第三节结束，猛龙队以74比72领先。",
        "第二节 00:00 上半场结束，飞鹰队以50比46领先。",
        "第一节 10:00 比赛开始，双方首发阵容已经登场。",
    ]
    items = "".join(
        f'<li class="live-item"><span class="sec">{e(x.split(" ")[0])}</span><span class="time">{e(x.split(" ")[1])}</span>'
        f'<p class="txt">{e(" ".join(x.split(" ")[2:]))}</p></li>' for x in live)
    page_ = head("猛龙vs飞鹰 文字直播_北川体育") + f"""<body>
<div class="topbar"><a href="/">北川体育</a> <a href="/cba">CBA</a> <a href="/nba">NBA</a> <a href="/soccer">中超</a> <a href="/live">直播</a> <a href="/app">下载APP</a></div>
<div class="match-head"><div class="team">北川猛龙</div><div class="score">98 : 95</div><div class="team">东川飞鹰</div><div class="status">已结束</div></div>
<div class="tabs"><a class="on" href="#">文字直播</a><a href="#">技术统计</a><a href="#">赛前分析</a><a href="#">评论(328)</a></div>
<div class="live-wrap"><div class="live-intro">{ps(intro)}</div>
<ul class="live-list">{items}</ul></div>
<div class="side"><h3>今日赛程</h3><ul>{lis(["19:35 北川猛龙 vs 东川飞鹰", "20:00 南湖雄狮 vs 西岭山猫", "20:00 海港巨鲸 vs 江城勇士"])}</ul></div>
<div class="foot">本站文字直播内容仅供参考，以官方数据为准。 Copyright © 2026 北川体育</div>
</body></html>"""
    # A reader keeps each entry's period and clock with its text.
    return page_, intro + [x.replace(" ", "\n", 2) for x in live]


# ---------------------------------------------------------------- 6
@page("finance-flash-risk-box")
def _():
    body = [
        "财联社12月11日电，北川银行公告，该行拟发行不超过五十亿元二级资本债券，期限为十年，在第五年末附有条件的发行人赎回权，募集资金将用于补充二级资本。",
        "该行表示，本次发行已获得监管部门批准，具体发行时间将根据市场情况确定。",
    ]
    flashes = ["12-11 10:32 央行开展2000亿元逆回购操作", "12-11 10:28 沪指震荡走高，券商板块拉升",
               "12-11 10:15 北川市出台支持民营经济发展十条措施", "12-11 10:02 国际油价小幅上涨"]
    page_ = head("北川银行拟发行不超过50亿元二级资本债 - 快讯 - 北川财经") + f"""<body>
<div class="hd"><a href="/">北川财经</a><nav><a href="/">首页</a><a href="/flash">快讯</a><a href="/stock">股市</a><a href="/fund">基金</a><a href="/bank">银行</a></nav><a class="login" href="/login">登录</a></div>
<div class="flash-detail"><div class="flash-time">2026-12-11 10:36 星期五</div>
<h1 class="flash-title">北川银行拟发行不超过50亿元二级资本债</h1>
<div class="flash-content">{ps(body)}</div>
<div class="flash-tags">相关股票：<a href="#">北川银行</a>　标签：<a href="#">银行</a> <a href="#">债券</a></div>
<div class="flash-share"><a href="#">分享</a><a href="#">收藏</a><a href="#">纠错</a></div>
<div class="risk">风险提示：本文内容仅供参考，不构成投资建议。市场有风险，投资需谨慎。据此操作，风险自担。</div></div>
<div class="flash-list"><h3>最新快讯</h3><ul>{lis(flashes)}</ul></div>
<div class="ft"><p>违法和不良信息举报电话：0000-12345678　举报邮箱：jubao@example.com</p><p>Copyright © 2026 北川财经 版权所有 未经许可不得转载</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 7
@page("court-judgment-align")
def _():
    top = ["北川市青河区人民法院", "民事判决书", "（2026）川0102民初1234号"]
    body = [
        "原告：张某，男，1978年3月5日出生，汉族，住北川市青河区。",
        "被告：北川某物业服务有限公司，住所地北川市青河区长江路18号。",
        "原告张某与被告北川某物业服务有限公司物业服务合同纠纷一案，本院于2026年9月10日立案后，依法适用简易程序，公开开庭进行了审理。原告张某、被告的委托诉讼代理人李某到庭参加诉讼。本案现已审理终结。",
        "张某向本院提出诉讼请求：判令被告赔偿车辆维修费用八千六百元。事实和理由：2026年7月2日，原告停放在小区内的车辆被小区内脱落的外墙瓷砖砸坏，被告作为物业服务企业未尽到维护管理义务，应当承担赔偿责任。",
        "被告辩称，外墙瓷砖脱落系暴雨所致，属于不可抗力，被告不应承担责任。",
        "本院认为，被告作为小区的物业服务企业，负有对小区共有部分进行维修、养护和管理的义务。被告未能举证证明其已尽到管理义务，亦未能证明瓷砖脱落系不可抗力所致，应当承担相应的赔偿责任。",
        "依照《中华人民共和国民法典》第九百四十二条、第一千二百五十三条之规定，判决如下：",
        "被告北川某物业服务有限公司于本判决生效之日起十日内赔偿原告张某车辆维修费用八千六百元。",
        "案件受理费二十五元，由被告负担。",
        "如不服本判决，可以在判决书送达之日起十五日内，向本院递交上诉状，并按对方当事人的人数提出副本，上诉于北川市中级人民法院。",
    ]
    tail = ["审判员　刘芳", "二〇二六年十一月二十日", "书记员　陈晨"]
    page_ = head("张某与北川某物业服务有限公司物业服务合同纠纷一审民事判决书 - 裁判文书") + f"""<body>
<div class="header"><div class="logo">裁判文书公开</div><div class="links"><a href="/">首页</a><a href="/search">高级检索</a><a href="/help">使用帮助</a><a href="/login">登录</a></div></div>
<div class="container"><div class="doc-tools"><a href="#">下载</a><a href="#">打印</a><a href="#">收藏</a><a href="#">关联文书</a></div>
<div class="PDF_box"><div class="PDF_title">张某与北川某物业服务有限公司物业服务合同纠纷一审民事判决书</div>
<div class="PDF_pox">
<div style="TEXT-ALIGN: center; FONT-SIZE: 22pt">{e(top[0])}</div>
<div style="TEXT-ALIGN: center; FONT-SIZE: 22pt">{e(top[1])}</div>
<div style="TEXT-ALIGN: right">{e(top[2])}</div>
{"".join(f'<div style="TEXT-INDENT: 32pt; LINE-HEIGHT: 25pt">{e(p)}</div>' for p in body)}
{"".join(f'<div style="TEXT-ALIGN: right">{e(p)}</div>' for p in tail)}
</div></div>
<div class="relate"><h4>相关文书</h4><ul>{lis(["王某与北川某物业公司物业服务合同纠纷一审民事判决书", "李某与某小区业主委员会纠纷一审民事裁定书"])}</ul></div></div>
<div class="footer">本网站公布的裁判文书仅供参考，不作为法律依据。 技术支持：最高法院信息中心</div>
</body></html>"""
    return page_, top + body + tail


# ---------------------------------------------------------------- 8
@page("weather-warning-guide-list")
def _():
    body = [
        "北川市气象台2026年12月13日16时发布寒潮蓝色预警信号：受强冷空气影响，预计14日夜间至16日，我市大部地区气温将下降8至10℃，最低气温可降至零下4℃左右，并伴有五到六级偏北风，阵风七级。请注意防范。",
        "防御指南：",
        "政府及有关部门按照职责做好防寒潮准备工作；",
        "注意添衣保暖；",
        "对热带作物、水产品采取一定的防护措施；",
        "做好防风准备工作。",
    ]
    page_ = head("北川市气象台发布寒潮蓝色预警信号 - 北川气象") + f"""<body>
<div class="top"><span>北川气象</span> <a href="/">首页</a> <a href="/yb">天气预报</a> <a href="/yj">预警信息</a> <a href="/kp">气象科普</a> <a href="/fw">气象服务</a></div>
<div class="now"><span>北川 今天 多云转阴 3~11℃</span><span>空气质量：良</span></div>
<div class="warn-detail"><div class="warn-icon"><img src="/img/hc_blue.png" alt="寒潮蓝色"></div>
<h2>北川市气象台发布寒潮蓝色预警信号</h2><p class="time">发布时间：2026-12-13 16:00　发布单位：北川市气象台</p>
<div class="warn-text"><p>{e(body[0])}</p><h4>{e(body[1])}</h4><ol>{"".join(f"<li>{e(x)}</li>" for x in body[2:])}</ol></div></div>
<div class="other"><h3>当前生效预警</h3><ul>{lis(["北川市大风蓝色预警", "东川县道路结冰黄色预警"])}</ul></div>
<div class="foot"><p>本站预警信息以北川市气象台正式发布为准</p><p>主办：北川市气象局　版权所有　ICP备00000004号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 9
@page("wechat-copy-sections-spans")
def _():
    body = [
        "冬至将至，又到了包饺子的时节。今天，我们走进城南社区的老年食堂，看看这里的老人们是怎么过节的。",
        "一、一碗饺子里的温暖",
        "早上八点，食堂里已经热闹起来。七十六岁的孙奶奶一边擀皮一边说：“以前一个人在家，过节也懒得做饭，现在有了食堂，大家一起包饺子，比过年还热闹。”",
        "食堂负责人介绍，冬至当天将为社区八十岁以上老人免费提供饺子，行动不便的老人还可以预约送餐上门。",
        "二、志愿者的“小心思”",
        "为了让老人们吃得放心，志愿者们提前一周就开始准备。菜品少盐少油，馅料分为猪肉白菜、韭菜鸡蛋和素三鲜三种，满足不同老人的口味。",
        "“我们还准备了小礼物，是孩子们亲手做的剪纸。”志愿者小陈笑着说。",
    ]
    sections = "".join(
        (f'<section style="margin-top:20px"><p style="text-align:center"><strong><span style="color:#c00">{e(p)}</span></strong></p></section>'
         if p[0] in "一二" else
         f'<section><p style="line-height:1.75em"><span style="font-size:15px;letter-spacing:1px">{e(p)}</span></p></section>')
        for p in body)
    page_ = head("冬至饺子香 社区老年食堂里的温暖 - 城南社区") + f"""<body id="activity-detail" class="zh_CN">
<div class="rich_media"><div class="rich_media_inner">
<h1 class="rich_media_title" id="activity-name">冬至饺子香 社区老年食堂里的温暖</h1>
<div class="rich_media_meta_list"><span class="rich_media_meta rich_media_meta_text">城南社区</span> <a class="rich_media_meta_link" href="#" id="js_name">城南社区</a> <em id="publish_time" class="rich_media_meta_text">2026-12-12 08:00</em> <span class="rich_media_meta_text">发表于北川</span></div>
<div class="rich_media_content" id="js_content" style="visibility: visible;">
<section><p style="text-align:center"><img data-src="https://img.example.com/1.jpg"></p></section>
{sections}
<section><p><span style="font-size:12px;color:#999">来源：城南社区居委会</span></p></section>
<section><p><span style="font-size:12px;color:#999">编辑：小周　审核：王明</span></p></section>
<section><p style="text-align:center"><span style="font-size:13px;color:#888">点击“在看”，把温暖传递给更多人</span></p></section>
</div>
<div class="rich_media_tool"><a id="js_view_source" href="#">阅读原文</a> <span>阅读 2.1万</span> <a href="#">赞</a> <a href="#">在看</a></div>
<div class="qr_code_pc"><img src="/qr.png"><p>微信扫一扫<br>关注该公众号</p></div>
</div></div>
<div id="js_pc_qr_code"><p>微信扫一扫可打开此内容，使用完整服务</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 10
@page("qa-accepted-answer-others")
def _():
    question = "家里的绿萝叶子发黄是什么原因？浇水挺勤的，放在客厅窗户边上。"
    answer = [
        "绿萝叶子发黄，最常见的原因恰恰是浇水太勤。绿萝喜湿但怕涝，盆土长期过湿会导致根系缺氧腐烂，叶子就会从下往上发黄。",
        "建议这样处理：",
        "一是控水。等盆土表面两三厘米干了再浇，冬季可以一周浇一次。",
        "二是检查根系。把植株倒出来看看，如果有发黑发软的烂根，要剪掉后换新土重新栽种。",
        "三是注意光照。绿萝喜欢散射光，窗边如果有强烈的直射阳光，也会造成叶片发黄，可以挪到离窗户一米左右的地方。",
        "按上面的方法调整后，一般两三周就能看到新叶长出来。",
    ]
    others = ["我家的也是，后来换了土就好了。", "可能是缺肥，试试施点稀释的液体肥。"]
    page_ = head("家里的绿萝叶子发黄是什么原因？ - 问答 - 北川生活") + f"""<body>
<div class="header"><a href="/">北川生活</a> <a href="/ask">问答</a> <a href="/topic">话题</a> <input placeholder="搜索你感兴趣的问题"> <a href="/ask/new">我要提问</a></div>
<div class="question"><h1>家里的绿萝叶子发黄是什么原因？</h1><div class="q-detail"><p>{e(question)}</p></div>
<div class="q-meta">提问者：花花草草 · 2026-12-01 · 浏览 3420 · 关注问题 · 邀请回答</div></div>
<div class="answers"><div class="answer best"><div class="best-tag">最佳答案</div>
<div class="author"><a href="/u/1">园艺师老周</a><span>园艺领域优质答主</span></div>
<div class="answer-content">{ps(answer)}</div>
<div class="answer-meta">2026-12-01 回答 · 赞同 268 · 评论 12 · 举报</div></div>
<div class="other-answers"><h3>其他回答（2）</h3>
{"".join(f'<div class="answer"><div class="author"><a href="/u/{i}">网友{i}</a></div><div class="answer-content"><p>{e(t)}</p></div><div class="answer-meta">赞同 {i} · 举报</div></div>' for i, t in enumerate(others, 2))}
</div></div>
<div class="side"><h3>相关问题</h3><ul>{lis(["多肉植物冬天怎么养？", "发财树掉叶子怎么办？", "吊兰叶尖干枯是怎么回事？"])}</ul></div>
<div class="footer">© 2026 北川生活 | 用户协议 | 隐私政策 | 违法和不良信息举报</div>
</body></html>"""
    return page_, [question] + answer


# ---------------------------------------------------------------- 11
@page("novel-chapter-br-fullwidth", "gbk")
def _():
    body = [
        "天还没亮，林秋就背着竹篓出了门。山路上的露水打湿了她的裤脚，远处传来几声鸡鸣。",
        "她要赶在日出之前到后山采茶。爷爷说过，清明前的头一茬茶，要带着露水采，才最香。",
        "走到半山腰，她停下来喘口气。山下的村子还笼罩在雾里，只能看见几户人家的屋顶上升起了炊烟。",
        "“秋丫头，又这么早啊！”隔壁的王婶也背着竹篓赶了上来。",
        "“王婶早。”林秋笑着应了一声，两人一前一后往茶园走去。",
        "茶园在山坳里，一垄一垄的茶树整整齐齐。林秋放下竹篓，弯下腰，用拇指和食指轻轻掐下一芽一叶，动作又快又稳。",
    ]
    text = "<br>\n<br>\n".join(f"&nbsp;&nbsp;&nbsp;&nbsp;{e(p)}" for p in body)
    page_ = head("第三章 采茶_山间茶事_北川书屋", "gbk") + f"""<body>
<div class="topnav"><a href="/">北川书屋</a> <a href="/sort/1">玄幻</a> <a href="/sort/2">都市</a> <a href="/sort/3">言情</a> <a href="/sort/4">历史</a> <a href="/top">排行榜</a> <a href="/full">完本</a></div>
<div class="con_top"><a href="/">北川书屋</a> &gt; <a href="/book/88/">山间茶事</a> &gt; 第三章 采茶</div>
<div class="bookname"><h1>第三章 采茶</h1>
<div class="bottem1"><a href="/book/88/2.html">上一章</a> ← <a href="/book/88/">章节目录</a> → <a href="/book/88/4.html">下一章</a> <a href="#">加入书签</a></div></div>
<div id="content">{text}<br>
<br>
&nbsp;&nbsp;&nbsp;&nbsp;本站提示：各位书友要是觉得《山间茶事》还不错的话，请不要忘记向您QQ群和微博里的朋友推荐哦！</div>
<div class="bottem2"><a href="/book/88/2.html">上一章</a> ← <a href="/book/88/">章节目录</a> → <a href="/book/88/4.html">下一章</a></div>
<div class="footer">本站所有小说为转载作品，所有章节均由网友上传，转载至本站只是为了宣传，让更多读者欣赏。Copyright © 北川书屋</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 12
@page("tw-county-news-big5", "big5")
def _():
    body = [
        "為推動長者健康促進，縣府衛生局自下月起於全縣十三個鄉鎮市開辦長者健康體適能課程，每週兩次，每次九十分鐘，由專業教練帶領肌力訓練、平衡訓練與伸展運動。",
        "衛生局表示，研究顯示規律運動可有效降低長者跌倒風險。課程開放六十五歲以上縣民免費參加，每班名額三十人，額滿為止。",
        "有意參加者可洽各鄉鎮市衛生所報名，或撥打衛生局健康促進科專線查詢。衛生局也提醒，患有慢性疾病的長者，參加前應先諮詢醫師意見。",
    ]
    page_ = head("縣府開辦長者健康體適能課程 - 北川縣政府全球資訊網", "big5") + f"""<body>
<div id="header"><a href="/"><img src="/images/logo.gif" alt="北川縣政府"></a>
<ul class="topmenu"><li><a href="/">回首頁</a></li><li><a href="/sitemap">網站導覽</a></li><li><a href="/en">English</a></li></ul></div>
<div id="nav">{"".join(f'<a href="/{i}">{t}</a>' for i, t in enumerate(["縣政新聞", "施政成果", "便民服務", "觀光旅遊", "公開資訊"]))}</div>
<div id="center"><div class="path">現在位置：<a href="/">首頁</a> &gt; <a href="/news">縣政新聞</a></div>
<div class="news"><h3>縣府開辦長者健康體適能課程</h3>
<table class="info"><tr><th>發布日期</th><td>2026-12-08</td><th>發布單位</th><td>衛生局</td></tr></table>
<div class="essay">{ps(body)}</div>
<div class="file">附件：<a href="/f/1.pdf">課程時間表.pdf</a></div>
<div class="tools"><a href="#">友善列印</a> <a href="#">分享至Facebook</a> <a href="#">回上一頁</a></div></div></div>
<div id="footer"><p>北川縣政府 版權所有 © 2026　地址：北川縣府前路1號　總機：(00)0000-0000</p><p>上班時間：週一至週五 08:00-17:00　最佳瀏覽解析度 1280x1024</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 13
@page("gb18030-ethnic-festival", "gb18030")
def _():
    body = [
        "12月6日，北川县民族文化馆举办少数民族传统服饰展，展出苗族、瑶族、侗族等民族的传统服饰两百余件，吸引了众多市民前来参观。",
        "展览分为“织”“染”“绣”“饰”四个单元，展示了各民族服饰的制作工艺和文化内涵。其中，一件有百年历史的苗族百鸟衣格外引人注目，衣上绣有形态各异的鸟纹一百余只。",
        "展览还设置了蜡染体验区，非遗传承人䶮（yǎn）师傅现场指导观众制作蜡染手帕。展览将持续至明年一月底，市民可免费参观。",
    ]
    page_ = head("县民族文化馆举办少数民族传统服饰展_北川县融媒体中心", "gb18030") + f"""<body>
<div class="head"><img src="/logo.png"><div class="date">2026年12月7日 星期一</div></div>
<div class="menu">{"".join(f'<a href="/{i}">{t}</a>' for i, t in enumerate(["首页", "时政", "民生", "文化", "旅游", "视频", "专题"]))}</div>
<div class="content"><div class="cur">当前位置：首页 &gt; 文化</div>
<h1>县民族文化馆举办少数民族传统服饰展</h1>
<div class="source">来源：北川县融媒体中心　记者：罗丹　时间：2026-12-07 09:12</div>
<div class="txt">{"".join(f'<p>{SP}{e(p)}</p>' for p in body)}
<p style="text-align:center"><img src="/p/1.jpg"></p><p style="text-align:center">观众在展厅参观</p></div>
<div class="editor">【责任编辑：刘燕】</div>
<div class="xg"><h4>相关阅读</h4><ul>{lis(["我县举办非遗文化进校园活动", "侗族大歌走进县城广场"])}</ul></div></div>
<div class="foot">北川县融媒体中心 版权所有 未经授权禁止复制或建立镜像</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 14
@page("old-portal-p-align-font")
def _():
    body = [
        "本报讯　连日来，北川镇组织干部深入各村开展冬季森林防火宣传，通过悬挂横幅、发放宣传资料、流动广播等方式，提高群众的防火意识。",
        "镇里还组建了一支四十人的扑火应急队，配备风力灭火机、灭火水枪等装备，实行二十四小时值班制度。各村设立了防火检查站，对进山人员和车辆进行登记检查，严禁携带火种进山。",
        "截至目前，全镇已发放宣传资料五千余份，签订防火责任书一千二百余份，未发生一起森林火灾。",
    ]
    paras = "\n".join(f'<p align="left"><font face="宋体" size="2" color="#000000">{SP}{e(p)}</font></p>' for p in body)
    page_ = head("北川镇扎实开展冬季森林防火工作", "utf-8") + f"""<body bgcolor="#FFFFFF" topmargin="0">
<table width="778" border="0" align="center"><tr><td><img src="/img/top.gif" width="778" height="120"></td></tr>
<tr><td bgcolor="#0066CC"><font color="#FFFFFF" size="2"><a href="/"><font color="#FFFFFF">首页</font></a> | <a href="/xw"><font color="#FFFFFF">乡镇新闻</font></a> | <a href="/tz"><font color="#FFFFFF">通知公告</font></a> | <a href="/zc"><font color="#FFFFFF">政策法规</font></a></font></td></tr></table>
<table width="778" border="0" align="center"><tr><td>
<p align="center"><font size="4" color="#FF0000"><b>北川镇扎实开展冬季森林防火工作</b></font></p>
<p align="center"><font size="2" color="#999999">作者：镇党政办　发布时间：2026年12月11日　点击：87</font></p>
{paras}
<p align="right"><font size="2">（北川镇党政办供稿）</font></p>
</td></tr></table>
<table width="778" align="center"><tr><td align="center"><font size="2">版权所有：北川镇人民政府　技术支持：北川网络公司<br>ICP备00000005号</font></td></tr></table>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 15
@page("school-notice-attachments")
def _():
    body = [
        "各年级、各班级：",
        "根据上级主管部门工作安排，结合我校实际，现将2026-2027学年第一学期期末考试及寒假有关事项通知如下：",
        "一、期末考试时间",
        "初一、初二年级期末考试时间为2027年1月18日至1月20日，初三年级期末考试时间为1月19日至1月21日。",
        "二、寒假时间",
        "学生寒假自2027年1月23日开始，2月20日返校报到，2月21日正式上课。",
        "三、假期安全要求",
        "各班主任要在放假前开展一次安全教育，重点强调防溺水、防火、防煤气中毒和交通安全，并通过家长群告知家长履行监护责任。",
        "北川市第三中学教务处",
        "2026年12月9日",
    ]
    page_ = head("关于2026-2027学年第一学期期末考试及寒假安排的通知 - 北川市第三中学") + f"""<body>
<div class="banner"><img src="/img/banner.jpg" alt="北川市第三中学"></div>
<div class="nav"><ul>{lis(["学校首页", "学校概况", "校园新闻", "通知公告", "教学教研", "德育天地", "招生信息"], "/n/")}</ul></div>
<div class="page"><div class="l"><div class="tt">通知公告</div><ul>{lis(["关于开展冬季长跑活动的通知", "家长会安排"])}</ul></div>
<div class="r"><div class="title">关于2026-2027学年第一学期期末考试及寒假安排的通知</div>
<div class="sub">发布者：教务处　发布时间：2026-12-09　阅读次数：1534</div>
<div class="v_news_content">{"".join(f"<p><strong>{e(p)}</strong></p>" if p[1] == "、" else f"<p>{e(p)}</p>" for p in body)}</div>
<div class="fj"><p>附件【<a href="/f/1.docx">期末考试安排表.docx</a>】已下载<span>233</span>次</p><p>附件【<a href="/f/2.pdf">致家长的一封信.pdf</a>】已下载<span>412</span>次</p></div>
<div class="pn"><p>上一条：<a href="#">关于开展冬季长跑活动的通知</a></p><p>下一条：<a href="#">家长会安排</a></p></div></div></div>
<div class="foot">Copyright © 2026 北川市第三中学 地址：北川市学府路3号</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 16
@page("baike-entry-edit-notices")
def _():
    summary = "北川古桥是位于北川市老城区的一座石拱桥，始建于明代万历年间，横跨青河，是当地现存历史最悠久的古桥之一。"
    sections = [
        ("历史沿革", ["北川古桥始建于明万历十二年，原为木桥，清乾隆年间改建为石拱桥。民国时期曾两次遭洪水冲毁部分桥面，后由当地乡绅集资修复。", "1987年，北川古桥被列为县级文物保护单位，2013年升级为省级文物保护单位。"]),
        ("建筑特点", ["古桥全长六十二米，宽五米，共有五孔，以当地青石砌筑。桥面两侧设有石栏杆，栏板上雕刻有花卉和瑞兽图案。", "桥墩迎水面砌成尖形分水，以减轻洪水对桥身的冲击。"]),
        ("保护现状", ["2020年，当地对古桥进行了全面修缮，更换了部分风化严重的栏板，并设置了限行设施，禁止机动车通行。"]),
    ]
    expected = [summary]
    secs_html = ""
    for i, (h, paras) in enumerate(sections, 1):
        expected.append(h)
        expected.extend(paras)
        secs_html += (f'<div class="para-title level-2"><h2 class="title-text"><span class="title-prefix">{i}</span>{e(h)}</h2>'
                      f'<a class="edit-icon" href="#"><em class="cmn-icon"></em>编辑</a></div>'
                      + "".join(f'<div class="para">{e(p)}<sup class="sup--normal">[{i}]</sup></div>' for p in paras))
    page_ = head("北川古桥_百科") + f"""<body>
<div class="header"><a href="/">百科</a><input placeholder="搜索词条"><a href="#">进入词条</a><a href="#">全站搜索</a></div>
<div class="main-content"><div class="top-tool"><a href="#">收藏</a><a href="#">赞 86</a><a href="#">分享</a></div>
<dl class="lemmaWgt-lemmaTitle"><dd><h1>北川古桥</h1><a class="edit-lemma" href="#">编辑</a><a href="#">讨论</a><a href="#">上传视频</a></dd></dl>
<div class="lemma-notice"><p>本词条缺少概述图，补充相关内容使词条更完整，还能快速升级，赶紧来<a href="#">编辑</a>吧！</p></div>
<div class="lemma-summary"><div class="para">{e(summary)}</div></div>
<div class="basic-info"><dl><dt>中文名</dt><dd>北川古桥</dd><dt>始建时间</dt><dd>明万历十二年</dd></dl><dl><dt>所在地</dt><dd>北川市老城区</dd><dt>全长</dt><dd>62米</dd></dl></div>
<div class="lemmaWgt-lemmaCatalog"><h2>目录</h2><ol>{"".join(f"<li><a href='#{i}'>{e(h)}</a></li>" for i, (h, _) in enumerate(sections, 1))}</ol></div>
{secs_html}
<div class="lemma-reference"><h2>参考资料</h2><ol><li>北川市志．北川：地方志出版社，2010</li><li>北川古桥修缮工程竣工．北川日报，2020-10-12</li></ol></div>
<div class="open-tag">词条标签：<a href="#">文物</a> <a href="#">桥梁</a></div>
</div>
<div class="side-content"><div class="lemma-statistics"><h2>词条统计</h2><ul><li>浏览次数：12803次</li><li>编辑次数：9次历史版本</li><li>最近更新：2026-10-02</li></ul></div></div>
<div class="footer">©2026 百科 使用百科前必读 | 百科协议 | 隐私政策</div>
</body></html>"""
    return page_, expected


# ---------------------------------------------------------------- 17
@page("spa-next-data-tech")
def _():
    body = [
        "随着大模型应用的普及，越来越多的企业开始在本地部署开源模型。与调用云端接口相比，本地部署可以更好地保护数据隐私，但对硬件和运维能力提出了更高要求。",
        "记者走访北川高新区多家企业发现，中小企业普遍选择参数规模较小的模型，配合量化技术在单张显卡上运行。一家软件公司的技术负责人介绍，他们用一台工作站就搭建起了内部知识库问答系统。",
        "业内人士提醒，本地部署并不意味着一劳永逸，模型的更新、评测和安全防护都需要持续投入。企业应根据自身业务需求选择合适的方案，避免盲目跟风。",
    ]
    data = {"props": {"pageProps": {"detail": {
        "id": "a9k2", "title": "企业本地部署大模型渐成潮流", "author": {"name": "吴迪", "avatar": "/a.png"},
        "publishedAt": "2026-12-10T09:00:00+08:00",
        "summary": "越来越多的企业开始在本地部署开源模型。",
        "blocks": [{"type": "paragraph", "html": f"<p>{e(p)}</p>"} for p in body],
        "recommend": [{"title": "国产芯片推理性能测评", "url": "/p/1"}, {"title": "如何为团队选择代码助手", "url": "/p/2"}],
    }}}, "page": "/article/[id]", "query": {"id": "a9k2"}, "buildId": "x8s7d6"}
    page_ = head("企业本地部署大模型渐成潮流 - 北川科技") + f"""<body>
<div id="__next"><div class="layout"><header><a href="/">北川科技</a></header>
<main><div class="article-skeleton"><div class="sk-title"></div><div class="sk-line"></div><div class="sk-line"></div><p class="loading-tip">内容加载中，请稍候…</p></div></main>
<footer>© 2026 北川科技</footer></div></div>
<script id="__NEXT_DATA__" type="application/json">{script_json(data)}</script>
<script src="/_next/static/chunks/main-3f2a.js" defer></script>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 18
@page("abstract-repeats-lead")
def _():
    body = [
        "12月10日，北川市首条跨江隧道——青河隧道顺利贯通。隧道全长三点二公里，建成后从河东到河西的车程将由四十分钟缩短至八分钟。",
        "青河隧道采用盾构法施工，最大埋深约四十米。施工期间，建设单位攻克了江底复杂地层、高水压等多项技术难题，创下了单日掘进二十四米的纪录。",
        "据介绍，隧道预计明年六月建成通车。届时，隧道将与两岸的城市快速路相连，进一步缓解过江大桥的交通压力。",
    ]
    page_ = head("北川首条跨江隧道贯通_北川新闻网") + f"""<body>
<div class="nav"><a href="/">首页</a> <a href="/bc">北川</a> <a href="/gn">国内</a> <a href="/sp">视频</a></div>
<div class="article-box"><h1>北川首条跨江隧道贯通</h1>
<div class="info"><span>2026-12-10 18:20</span> <span>来源：北川日报</span> <span>作者：许诺</span></div>
<div class="summary"><strong>摘要：</strong>{e(body[0])}</div>
<div class="article-content">{ps(body)}<p class="editor">（责任编辑：张帆）</p></div>
<div class="share">分享到：<a href="#">微信</a> <a href="#">微博</a> <a href="#">QQ空间</a></div></div>
<div class="hot"><h3>热点新闻</h3><ul>{lis(["北川地铁三号线开通运营", "河西新区规划公布", "北川今冬首场雪来了"])}</ul></div>
<div class="footer">北川新闻网 版权所有 Copyright © 2026</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 19
@page("recipe-steps-ingredients")
def _():
    intro = "萝卜炖牛腩是一道家常菜，牛腩软烂，萝卜清甜，冬天喝上一碗汤，暖胃又暖心。"
    ingredients = ["牛腩 500克", "白萝卜 1根", "生姜 3片", "八角 2个", "料酒 2勺", "盐 适量"]
    steps = [
        "牛腩切成大块，冷水下锅，加料酒焯水，撇去浮沫后捞出洗净。",
        "锅中放少许油，放入姜片和八角炒香，再放入牛腩翻炒两分钟。",
        "加入没过牛腩的开水，大火烧开后转小火炖一个半小时。",
        "白萝卜去皮切块，放入锅中继续炖三十分钟，出锅前加盐调味即可。",
    ]
    tip = "小贴士：焯水时一定要冷水下锅，这样才能把血水彻底煮出来。"
    page_ = head("萝卜炖牛腩的做法_家常菜谱_北川美食") + f"""<body>
<div class="top"><a href="/">北川美食</a> <a href="/cp">菜谱大全</a> <a href="/jc">家常菜</a> <a href="/ys">养生</a> <a href="/up">上传菜谱</a></div>
<div class="recipe"><h1>萝卜炖牛腩</h1><div class="author"><a href="/u/5">厨房小能手</a> <a href="#">+关注</a></div>
<div class="stats">收藏 1.2万 · 做过 860 · 难度：普通 · 时间：2小时</div>
<div class="intro"><p>{e(intro)}</p></div>
<h2>用料</h2><ul class="ings">{"".join(f"<li>{e(x)}</li>" for x in ingredients)}</ul>
<h2>做法</h2><ol class="steps">{"".join(f'<li><img src="/s/{i}.jpg"><p>{e(s)}</p></li>' for i, s in enumerate(steps))}</ol>
<div class="tip"><p>{e(tip)}</p></div>
<div class="actions"><a href="#">收藏</a> <a href="#">分享</a> <a href="#">上传我做的</a></div></div>
<div class="comments"><h3>评论（36）</h3><ul><li><a href="/u/8">吃货小王</a>：做了，很好吃！</li><li><a href="/u/9">李阿姨</a>：萝卜要选甜一点的。</li></ul></div>
<div class="foot">北川美食 © 2026 | 关于我们 | 联系我们</div>
</body></html>"""
    return page_, [intro, "用料"] + ingredients + ["做法"] + steps + [tip]


# ---------------------------------------------------------------- 20
@page("listed-company-announcement")
def _():
    body = [
        "证券代码：600000　证券简称：北川制造　公告编号：2026-058",
        "北川制造股份有限公司关于签订日常经营重大合同的公告",
        "本公司董事会及全体董事保证本公告内容不存在任何虚假记载、误导性陈述或者重大遗漏，并对其内容的真实性、准确性和完整性承担法律责任。",
        "重要内容提示：",
        "合同金额：人民币三点六亿元（含税）。",
        "对上市公司当期业绩的影响：本合同的履行预计将对公司2027年度经营业绩产生积极影响。",
        "一、合同签订情况",
        "2026年12月9日，公司与某新能源汽车有限公司签订了《电机壳体采购合同》，合同总金额为人民币三点六亿元（含税），合同期限为两年。",
        "二、风险提示",
        "合同履行过程中，可能存在因市场环境变化、对方经营状况变化等不可预见因素导致合同无法全部履行的风险。敬请广大投资者注意投资风险。",
        "特此公告。",
        "北川制造股份有限公司董事会",
        "2026年12月10日",
    ]
    page_ = head("北川制造：关于签订日常经营重大合同的公告 - 公司公告 - 北川证券网") + f"""<body>
<div class="hd"><a href="/">北川证券网</a> <a href="/gg">公司公告</a> <a href="/hq">行情</a> <a href="/yb">研报</a></div>
<div class="quote">北川制造 600000 12.36 +2.15%</div>
<div class="gg-detail"><h2>北川制造：关于签订日常经营重大合同的公告</h2><div class="gg-time">公告日期：2026-12-10　<a href="/f/1.pdf">查看PDF原文</a></div>
<div class="gg-content">{ps(body)}</div></div>
<div class="disclaimer">免责声明：本网站所载公告全文均来自上市公司公开披露，本网站不保证其准确性和完整性，投资者据此操作，风险自担。</div>
<div class="gg-list"><h3>该公司其他公告</h3><ul>{lis(["北川制造：2026年第三季度报告", "北川制造：关于召开临时股东大会的通知"])}</ul></div>
<div class="ft">Copyright © 2026 北川证券网 版权所有</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 21
@page("police-bulletin-short")
def _():
    body = [
        "12月12日14时许，青河区长江路一小区发生一起电动自行车起火事件。接警后，辖区派出所民警和消防救援人员迅速赶到现场，火情于14时20分被扑灭，事件未造成人员伤亡。",
        "经初步调查，起火原因系电动自行车在楼道内充电时电池故障所致。目前，相关情况正在进一步调查中。",
        "警方提醒：请勿将电动自行车停放在楼道、安全出口等公共区域，严禁私拉电线“飞线”充电。",
        "北川市公安局青河分局",
        "2026年12月12日",
    ]
    page_ = head("警情通报 - 北川市公安局青河分局") + f"""<body>
<div class="head"><img src="/img/police.png" alt="北川公安"><a href="/">首页</a> <a href="/jqtb">警情通报</a> <a href="/bsdt">办事大厅</a> <a href="/jmhd">警民互动</a></div>
<div class="article"><h3>警情通报</h3><div class="meta">发布时间：2026-12-12 18:30　来源：青河分局</div>
<div class="text">{ps(body)}</div></div>
<div class="service"><h4>网上办事</h4><ul>{lis(["户籍办理", "出入境预约", "交通违法查询", "无犯罪记录证明"])}</ul><p>报警求助请拨打110</p></div>
<div class="footer"><p>北川市公安局青河分局 版权所有</p><p>本网站由北川市公安局主办　未经许可不得转载</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 22
@page("travel-guide-headings-tips")
def _():
    parts = [
        ("h2", "一、最佳季节"),
        ("p", "北川古镇四季皆宜，春季油菜花盛开，秋季银杏金黄，是拍照的最好时节。冬季游客较少，适合喜欢安静的游客。"),
        ("h2", "二、交通"),
        ("p", "从北川市区汽车站乘坐旅游专线大巴，约一个小时可达古镇入口。自驾游客可将车停在古镇东门停车场，每天收费二十元。"),
        ("h2", "三、必去景点"),
        ("p", "古镇主街长约一公里，两侧是明清风格的老建筑。推荐游览文昌阁、古戏台和陈家大院，陈家大院内保存有精美的木雕和砖雕。"),
        ("h2", "四、美食推荐"),
        ("p", "古镇的特色小吃有米豆腐、油茶和烤糍粑。主街中段的老字号油茶店已经开了五十多年，值得一尝。"),
    ]
    out = "".join(f"<{t}>{e(x)}</{t}>" for t, x in parts)
    page_ = head("北川古镇一日游攻略：交通、景点、美食全知道 - 北川旅游网") + f"""<body>
<div class="nav"><a href="/">北川旅游网</a> <a href="/gl">攻略</a> <a href="/jd">景点</a> <a href="/jd">酒店</a> <a href="/ms">美食</a></div>
<div class="post"><h1>北川古镇一日游攻略：交通、景点、美食全知道</h1>
<div class="by"><a href="/u/3">旅行的猫</a> 发布于 2026-11-28 · 阅读 5621 · 收藏 203</div>
<div class="toc"><p>目录</p><ul>{"".join(f"<li><a href='#s{i}'>{e(x)}</a></li>" for i, (t, x) in enumerate(parts) if t == "h2")}</ul></div>
<div class="post-body">{out}<p class="copyright">本文为作者原创，转载请联系作者获得授权。</p></div>
<div class="tags">#古镇 #周末游 #北川</div></div>
<div class="side"><h3>热门攻略</h3><ul>{lis(["北川三日游行程推荐", "北川周边十大露营地", "冬季泡温泉好去处"])}</ul></div>
<div class="footer">© 2026 北川旅游网 · 京ICP备00000006号 · 客服电话 400-000-0000</div>
</body></html>"""
    return page_, [x for _, x in parts]


# ---------------------------------------------------------------- 23
@page("ldjson-only-placeholder-health")
def _():
    body = [
        "进入冬季，呼吸道疾病进入高发期。北川市疾控中心提醒，流感、肺炎支原体感染等多种病原体交替或叠加流行，市民要做好个人防护。",
        "疾控专家建议，老年人、慢性病患者和儿童等重点人群尽早接种流感疫苗。日常生活中要勤洗手、常通风，在人员密集的封闭场所佩戴口罩。",
        "如出现发热、咳嗽等症状，应及时就医，避免带病上班上学。",
    ]
    ld = {"@context": "https://schema.org", "@type": "NewsArticle", "headline": "冬季呼吸道疾病高发 疾控提醒做好防护",
          "datePublished": "2026-12-09T10:00:00+08:00", "author": {"@type": "Person", "name": "林涛"},
          "articleBody": "\n\n".join(body)}
    page_ = head("冬季呼吸道疾病高发 疾控提醒做好防护 - 北川健康",
                 extra=f'<script type="application/ld+json">{script_json(ld)}</script>\n') + """<body>
<div id="root"><div class="app-shell"><div class="topbar">北川健康</div><div class="spinner"></div><p>正在加载...</p></div></div>
<script src="/static/js/bundle.2f9c.js"></script>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 24
@page("village-br-fullwidth-indent", "gbk")
def _():
    body = [
        "初冬时节，走进北川县青山村，一排排蔬菜大棚整齐排列，棚内的黄瓜、西红柿长势喜人。村民们正忙着采摘、装箱，一辆辆货车将新鲜的蔬菜运往城里的超市。",
        "“过去种玉米，一亩地一年挣不了一千块钱，现在种大棚蔬菜，一亩地能挣两万多。”村民李大山一边摘黄瓜一边算账。",
        "近年来，青山村依托合作社发展设施农业，建成蔬菜大棚一百二十个，带动二百多户村民增收。村党支部书记表示，明年还将发展冷链物流，让蔬菜卖得更远、卖上好价钱。",
    ]
    text = "<br>".join(f"{SP}{e(p)}" for p in body)
    page_ = head("青山村：大棚蔬菜鼓起村民钱袋子", "gbk") + f"""<body>
<div id="top"><a href="/">北川县新闻网</a>｜<a href="/xz">乡镇动态</a>｜<a href="/bm">部门动态</a>｜<a href="/ms">民生</a></div>
<div id="main"><div id="title">青山村：大棚蔬菜鼓起村民钱袋子</div>
<div id="info">2026-12-04　来源：县农业农村局　字号：<a href="#">大</a> <a href="#">中</a> <a href="#">小</a></div>
<div id="text">{text}</div>
<div id="pn">上一篇：<a href="#">县城供暖全面启动</a>　下一篇：<a href="#">我县举办冬季招聘会</a></div></div>
<div id="foot">北川县新闻网 版权所有 联系电话：0000-5555555</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 25
@page("video-page-description-only")
def _():
    desc = "近日，北川市青河湿地迎来数千只越冬候鸟，白鹭、灰鹤、野鸭在湿地中觅食嬉戏，构成一幅人与自然和谐共生的美丽画卷。近年来，青河湿地持续开展生态修复，水质明显改善，来此越冬的候鸟种类和数量逐年增加。"
    page_ = head("青河湿地迎来越冬候鸟 - 北川视频",
                 extra=f'<meta name="description" content="{html.escape(desc)}">\n') + f"""<body>
<div class="hd"><a href="/">北川视频</a> <a href="/news">新闻</a> <a href="/life">生活</a> <a href="/upload">上传</a></div>
<div class="player"><video src="/v/1.mp4" controls poster="/v/1.jpg"></video></div>
<h1>青河湿地迎来越冬候鸟</h1>
<div class="vinfo"><span>播放 3.6万</span> <span>2026-12-08</span> <a href="#">点赞</a> <a href="#">分享</a></div>
<div class="vdesc"><p>{e(desc)}</p></div>
<div class="more"><h3>相关视频</h3><ul>{lis(["候鸟迁徙季：湿地里的精灵", "北川初雪延时摄影", "青河两岸夜景"])}</ul></div>
<div class="ft">© 2026 北川视频</div>
</body></html>"""
    return page_, [desc]


# ---------------------------------------------------------------- 26
@page("bilingual-nav-en-sidebar-review")
def _():
    body = [
        "这款降噪耳机在上市前就备受关注。经过两周的使用，我们从音质、降噪、续航和佩戴舒适度四个方面对它进行了测试。",
        "音质",
        "耳机的低频饱满但不浑浊，人声清晰，高频略显克制，整体调音偏向温暖，适合长时间聆听流行音乐。",
        "降噪",
        "在地铁和飞机上，降噪效果明显，能过滤掉大部分低频噪音。不过在风大的户外，偶尔能听到风噪。",
        "续航与佩戴",
        "开启降噪后续航约三十小时，充电十分钟可使用五小时。耳罩采用记忆海绵，连续佩戴两个小时也不会感到耳朵闷热。",
        "总的来说，这是一款均衡的产品，适合经常出差的用户。",
    ]
    specs = ["参考价格：1299元", "重量：250克", "蓝牙版本：5.3"]
    page_ = head("降噪耳机深度评测：两周使用体验 - 北川数码") + f"""<body>
<div class="nav"><a href="/">北川数码 Tech</a> <a href="/review">评测 Reviews</a> <a href="/news">资讯 News</a> <a href="/deal">优惠 Deals</a></div>
<article class="review"><h1>降噪耳机深度评测：两周使用体验</h1>
<div class="byline">编辑 赵磊 · 2026-12-06 · 阅读约6分钟</div>
<div class="specs"><ul>{"".join(f"<li>{e(s)}</li>" for s in specs)}</ul></div>
<div class="content">{"".join(f"<h3>{e(p)}</h3>" if len(p) < 8 else f"<p>{e(p)}</p>" for p in body)}</div>
<div class="buy"><a href="#">去京东购买</a> <a href="#">去天猫购买</a></div>
<div class="disclosure">本文包含推广链接，您通过链接购买，我们可能获得佣金，但不影响评测结论。</div></article>
<aside><h3>Top Reviews 热门评测</h3><ul>{lis(["旗舰手机横评", "平板电脑选购指南", "机械键盘入门"])}</ul></aside>
<footer>© 2026 北川数码 All rights reserved.</footer>
</body></html>"""
    return page_, specs + body


def main():
    for old in HERE.glob("*.html"):
        old.unlink()
    for old in HERE.glob("*.txt"):
        old.unlink()
    for name, encoding, build in PAGES:
        page_, expected = build()
        # Pages that declare GB2312 are written as browsers read them: GBK.
        codec = "gbk" if encoding == "gb2312" else encoding
        (HERE / f"{name}.html").write_bytes(page_.encode(codec, "xmlcharrefreplace"))
        (HERE / f"{name}.txt").write_text("\n".join(expected) + "\n", encoding="utf-8")
    kept = [n for n, _, _ in PAGES if aside(n)]
    print(f"{len(PAGES)} pages, {len(kept)} kept aside: {', '.join(kept)}")


if __name__ == "__main__":
    main()
