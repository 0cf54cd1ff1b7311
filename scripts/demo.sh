#!/usr/bin/env bash
# Builds an optimised client, starts the fake airline host and runs the client against it. Without
# arguments it plays the demo: a first start (the introduction pages), a start that sends the
# device's log folder (as earlier failures left it) to the airline, then a second start on the
# same device showing the home screen, a tap on the banner and its web page, the announcements
# page by page, the activities area's page, and a login through the login gate (demo account
# 13800138000 / lanyu123); then the
# main road: a round-trip flight search from the flight entry, the login gate, the order fill-in
# screen with a saved passenger picked and a new one typed into the passenger form, the SMS code
# sent and entered, the terms, the submission, the order confirmation, the payment with the sample
# gateway and the order list showing the order issued; then the traveller's air orders: the list,
# an order's detail, another's unpaid products cancelled from its detail, the demo's order
# refunded for one passenger, and an unpaid order with its pay bar and countdown; an express
# application with a look at its terms submitted and listed, and a waybill with its history
# (the form through the program's `open`); a round-trip fare calendar no entry opens (the
# program's `open`); the QR scanner from the user centre with a contact card added to the address
# book and the web site signed in by its login code (the program's `scan`). Then a booking for the
# account's passenger over 70 through the special-passenger form, then cancelled from its detail;
# a flight to Tokyo with the
# international passenger form, its issuing-country and nationality pickers and the address-book
# contact picker; the health tips from the user centre, the travel checklists (a preset list, a
# thing ticked, the thing editor, a task added, a new list, the presets added again, the travel
# tips and one tip) and the flight tab bar's airport guide (an airport chosen, airlines,
# transport, telephones, shops, facilities). Online check-in: signed out, a ticket checked in by
# flight, date, name and document, its boarding pass and the device's check-in history; then,
# signed in from the tickets tab, the traveller's tickets and one checked in. Then products for a paid round trip:
# insurance switches for both passengers, and for the first baggage, a seat on the seat map page
# and a meal on its page, booked and the sub-order paid with the sample gateway. The same trip's flights are changed:
# both passengers to a new outbound flight, refused while the return would leave first, then
# with a new return flight too, the change seat page left once without a seat, then the seat
# bought chosen again there, the change
# paid; another order's unpaid change is cancelled. The special fares from the home screen
# (Shanghai's destinations, the arrival picker narrowing them to one city, a destination's
# tickets by week and one booked through the login gate) and a promotion banner's flights sorted
# by price. Flight status, signed in: a route query, the airline filter, a flight followed from
# its detail (where it stands by the clock), the followed flights. Then the account: the coupons
# in both tabs, an avatar saved on the account screen and shown in the user centre, personal
# information saved, the saved passengers with one over 70 added (its document-type list on the
# way), his three proof forms submitted and he deleted, another passenger's phone changed, the
# international passenger form, the loyalty application with its SMS code, the loyalty centre
# page and logout. An airport taxi: behind the login gate the map at the sample position, a
# booking to a promoted destination with a time and the SMS code, its booking number, then the
# traveller's bookings, one opened and cancelled, and the pick-up addresses of earlier bookings
# and a place found by its name. The hotel orders from the user centre: an unpaid order's detail
# and its pay page on the hotel site; then 酒店 shows the hotel site's start page with the coupon
# button, the coupons claimed on its coupon page, and a stay is booked there, its detail shown
# and paid on the site's pages, and a confirmed stay of the coming week cancelled from the hotel
# orders with its refund. Signed out, a phone registration from the user centre with its SMS
# code, the forgotten password reset and a login with it, the login password changed on the
# account screen, a Weibo login through its pages, and in English the e-mail registration. The
# fare watches from the user centre (the list, a new watch saved, the on-sale watch bought into
# the results, a watch changed, then deleted). The voice assistant from the home screen's voice
# button: the weather from its menu, a typed flight request into the flight results, a spoken
# status question into the status list, a typed food question answered in the chat and a typed
# hotel request into the hotel list. Last, the user centre and the settings screen with feedback
# sent, where the language becomes English and the currency the US dollar; the home screen and
# the user centre then show in them.
# Extra arguments go to the client instead (for example --script FILE, or -i to type commands
# at the terminal); paths in them are taken from the folder the demo was started in.
# Environment:
#   LANYU_PORT                  the fake host's port (18081; 0 picks a free one)
#   LANYU_HOME                  the device's folder, kept; unset: a fresh one, removed at the end
#   CMAKE_BUILD_PARALLEL_LEVEL  compile jobs (all cores when unset)
#   LANYU_BIN_DIR               a build folder whose app/lanyu and hostsim/hostsim are used as
#                               they are, without installing or building anything
#   LANYU_NOW                   play as if the wall clock read this instant at the start (any
#                               time `date -d` reads, "2026-12-31 23:50 +08:00"): both programs
#                               start at it (--now) and keep the time played since
#   LANYU_HOST_OPTIONS          more options for the fake host, split at spaces (its --help)
#   LANYU_PASSAGE_HOOK          a program run before each passage with its number (from 1), its
#                               title and the fake host's process id: status 0 plays the
#                               passage, any other ends the demo there as played in full
#   LANYU_CLIENT_WRAP           a program the client runs under (the client's command follows),
#                               told the passage's number in LANYU_PASSAGE_NUMBER
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."

# The client's path options, made absolute from the caller's folder.
args=()
user_home=0
path_follows=0
for a in "$@"; do
  if [ "$path_follows" = 1 ] && [ -n "$a" ] && [ "${a#/}" = "$a" ]; then a="$caller/$a"; fi
  path_follows=0
  case "$a" in
    -i) continue ;; # the terminal is where commands come from anyway
    --home) user_home=1; path_follows=1 ;;
    --script | --config | --resources) path_follows=1 ;;
  esac
  args+=("$a")
done

if [ -n "${LANYU_BIN_DIR:-}" ]; then
  lanyu="$LANYU_BIN_DIR/app/lanyu"
  hostsim="$LANYU_BIN_DIR/hostsim/hostsim"
else
  scripts/build-demo.sh
  lanyu=build/demo/app/lanyu
  hostsim=build/demo/hostsim/hostsim
fi

# The seconds from the wall's time to the one the demo plays at.
shift=0
if [ -n "${LANYU_NOW:-}" ]; then
  if ! at=$(date -d "$LANYU_NOW" +%s 2>/dev/null); then
    echo "demo: LANYU_NOW is no time: $LANYU_NOW" >&2
    exit 2
  fi
  shift=$((at - $(date +%s)))
fi
# The programs' --now, the instant the demo plays at by now; nothing without LANYU_NOW.
now_option() {
  if [ -n "${LANYU_NOW:-}" ]; then printf -- '--now\n%s\n' "$(date -u -d "@$(($(date +%s) + shift))" +%FT%TZ)"; fi
}

# Days on the device's calendar (its zone: TZ, else Beijing's), from the time the demo plays at.
day_after() { TZ=${TZ:-Asia/Shanghai} date -d "@$(($(date +%s) + shift + $1 * 86400))" +%F; }

# Everything temporary lives here: the host's output, the demo's scripts, and the device when
# LANYU_HOME is unset (its keychain file lies beside it, so inside too).
work=$(mktemp -d)
host_pid=
finish() {
  if [ -n "$host_pid" ]; then
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Made before the host starts: its shell opens them only after the loop below may look.
: >"$work/host.out"
: >"$work/host.err"
mapfile -t now < <(now_option)
read -r -a host_options <<<"${LANYU_HOST_OPTIONS:-}"
"$hostsim" --port "${LANYU_PORT:-18081}" --sample-data "${now[@]}" "${host_options[@]}" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
# The host says where it listens once it does; if it ends first, it could not.
port=
for _ in $(seq 100); do
  port=$(sed -n 's|^hostsim listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$work/host.out")
  [ -n "$port" ] && break
  if ! kill -0 "$host_pid" 2>/dev/null; then
    wait "$host_pid" 2>/dev/null || true
    host_pid=
    echo "demo: the fake host did not start: $(tr '\n' ' ' <"$work/host.err")" >&2
    echo "demo: set LANYU_PORT to a free port (0 picks one)" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "demo: the fake host did not start listening within 10 seconds" >&2
  exit 1
fi

home=${LANYU_HOME:-$work/home}
# A kept device may still show the language and currency an earlier demo chose (English, the
# US dollar): both go back to the device's first ones, simplified Chinese and the yuan.
prefs="$home/Library/Preferences/com.lanyu.client.plist"
if [ -f "$prefs" ]; then sed -i 's/"userLanguage": *"[^"]*"/"userLanguage": "zh-Hans"/' "$prefs"; fi
rm -f "$home/Documents/MoneySymbol"
client() {
  mapfile -t now < <(now_option)
  local wrap=()
  if [ -n "${LANYU_CLIENT_WRAP:-}" ]; then wrap=("$LANYU_CLIENT_WRAP"); fi
  "${wrap[@]}" "$lanyu" --home "$home" --host "127.0.0.1:$port" --resources resources --ca-file tests/fixtures/tls/ca.pem "${now[@]}" "$@"
}
# Lines that passages share, written once: a script line "@signin" signs the demo account in
# on the login screen shown (the phone typed anew, as a remembered one may differ).
signin=$'clear 手机号/电子邮箱\ntype 手机号/电子邮箱 13800138000\nclear 登录密码\ntype 登录密码 lanyu123\nreturn\nwait 3'
# "@oneway-from-beijing" opens the flight entry for a one-way search from Beijing, at the
# arrival city picker.
oneway=$'wait 2\ntap 机票\nwait 2\ntap 单程\ntap fromCityButton\nwait 1\nselect "北京 Beijing"\nwait 1\ntap toCityButton\nwait 1'
# "@economy-to-passengers" searches, takes the first flight's economy fare, signs in at the
# login gate and opens the passenger picker of the fill-in screen.
economy=$'tap 查询\nwait 3\nselect ￥\nwait 1\nselect 经济舱\nwait 3\n'"$signin"$'\ntap 添加乘机人\nwait 2'
# "@paid-round-trip" signs in from the user centre and opens the paid round trip's detail,
# scrolled to its actions.
paidtrip=$'wait 2\ntap homeUserButton\nselect 0 0\n'"$signin"$'\nselect A60000007\nwait 2\nscroll 0 3000'
# "@sample-gateway" pays on the payment page shown through the sample gateway.
gateway=$'tap 第三方\nselect 岚羽演示支付\nwait 2\nlink 确认支付\nwait 2'
# "@sms-and-book" asks for the booking's SMS code, types it, accepts the terms and books.
smsbook=$'tap 获取验证码\nwait 2\nalert 0\ntype 请输入验证码 246810\nreturn\ntap acceptRuleSwitch\ntap "预  订"\nwait 3'
# One passage of the demo: its script on standard input, played by a new start of the client on
# the same device, with the title first and any extra options of the client.
passage_number=0
passage() {
  local title=$1 line
  shift
  passage_number=$((passage_number + 1))
  export LANYU_PASSAGE_NUMBER=$passage_number
  if [ -n "${LANYU_PASSAGE_HOOK:-}" ] && ! "$LANYU_PASSAGE_HOOK" "$passage_number" "$title" "$host_pid"; then
    exit 0
  fi
  while IFS= read -r line; do
    case "$line" in
      @signin) printf '%s\n' "$signin" ;;
      @oneway-from-beijing) printf '%s\n' "$oneway" ;;
      @economy-to-passengers) printf '%s\n' "$economy" ;;
      @sms-and-book) printf '%s\n' "$smsbook" ;;
      @paid-round-trip) printf '%s\n' "$paidtrip" ;;
      @sample-gateway) printf '%s\n' "$gateway" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done >"$work/passage.lanyu"
  echo "== $title =="
  client "$@" --script "$work/passage.lanyu"
}
# The web site's https pages are on the host's TLS listener; a web-login code names them.
tls_port=$(sed -n 's|^hostsim payment pages on https://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$work/host.out")
if [ "${#args[@]}" -gt 0 ] || [ "$#" -gt 0 ]; then
  echo "demo: the fake host is on 127.0.0.1:$port; its web-login code:" \
    "scan https://127.0.0.1:$tls_port/Tovane/Mobile/ScanQrCode?token=demo" >&2
  status=0
  if [ "$user_home" = 1 ]; then
    mapfile -t now < <(now_option)
    "$lanyu" --host "127.0.0.1:$port" --resources resources --ca-file tests/fixtures/tls/ca.pem "${now[@]}" "${args[@]}" || status=$?
  else
    client "${args[@]}" || status=$?
  fi
  exit "$status"
fi

passage "first start" <<'EOF_FIRST'
# The first start shows the introduction pages over the home screen.
quit
EOF_FIRST
# The device's log folder as earlier failures would leave it, past the size at which a start
# sends it to the airline: the demo's host never fails, so no passage writes such records.
mkdir -p "$home/Documents/Log"
for i in $(seq 120); do
  printf '[2026-11-%02d 08:15:00][request]\r\n-[HttpRequest doRequest], [Line: 96], url: %s\n error: %s\r\n' \
    $((i % 28 + 1)) "http://127.0.0.1:$port/tovane3g/remote/wr/act.wr" "The request timed out."
done >"$home/Documents/Log/earlier_Error.txt"
passage "a start that sends the device's logs" <<'EOF_LOGS'
# At the start the client packs the log folder and sends it; nothing shows of it.
wait 2
quit
EOF_LOGS
passage "second start" <<'EOF_HOME'
# The second start: the home screen once its banners are in, then the first banner's page;
# then the taxi entry, which needs a signed-in traveller: the login gate shows the login screen,
# and after the login the taxi screen opens.
wait 2
screen
tap 春季特惠
wait 1
back
# The announcements, one page at a time.
tap 最新公告
wait 2
screen
swipe left newsPages
screen
back
# The activities area: the promotions' web page.
tap 活动专区
wait 2
screen
back
tap 用车
@signin
quit
EOF_HOME
passage "flight search, booking and payment" <<'EOF_FLIGHTS'
# The flight entry: the query screen fills its cities and dates once the route network is in.
wait 2
tap 机票
wait 2
screen
# A round trip from Beijing to Shanghai: the cities through the city picker...
tap fromCityButton
wait 1
select "北京 Beijing"
wait 1
tap toCityButton
wait 1
select "上海 Shanghai"
wait 1
tap 往返
# The dates come from the route's fare calendar; the date picker shows the fares of each day.
tap fromDateButton
wait 2
tap nextMonth
screen
back
wait 1
screen
# The outbound flights with their date strip; the first flight with seats (one that shows a
# price, not "已售完") unfolds into its fares.
tap 查询
wait 3
screen
select ￥
wait 1
screen
# Its first fare books it: the return leg is searched and listed.
select 经济舱
wait 3
screen
select ￥
wait 1
select 经济舱
wait 2
# Signed out: the login gate, then the order fill-in screen with both flights.
screen
@signin
screen
# The passenger picker lists the account's saved passengers; one of them is ticked with the
# products offered to her, and comes back onto the fill-in screen.
tap 添加乘机人
wait 2
select 张晓岚
screen
tap "确  定"
wait 1
# A new passenger typed into the domestic form from the picker's add button: name, identity
# card, birth date and phone, with the products offered to him; he comes back ticked beside
# the saved one, and both go onto the fill-in screen.
tap 添加乘机人
wait 2
tap 新增乘机人
wait 1
type 请输入真实姓名 王五
type 请输入你的证件号码 110101199001010038
tap 请选择你的出生日期
date 1990-01-01
tap 確定
type 请输入你的联系电话 13900001111
tap 完成
screen
scroll 0 600 姓名
tap "确  定"
wait 1
screen
tap "确  定"
wait 1
# The contact comes from the account. This account books through the SMS check: the code is
# sent to the contact's phone and typed in, the terms accepted, and the order submitted.
scroll 0 2000 添加乘机人
screen
# The service terms the booking accepts, from their row.
select 我已经阅读并接受岚羽航空各项服务条款
wait 1
screen
back
wait 1
@sms-and-book
# The order confirmation with its payment countdown; its pay bar opens the payment screen.
screen
tap orderDisplayPay
wait 7
screen
# The sample gateway's page is served over TLS; paying there marks the order paid, and the
# page's order-list link shows it among the finished orders, issued.
tap 第三方
select 岚羽演示支付
wait 2
screen
link 确认支付
wait 2
screen
link 查看订单
wait 2
screen
quit
EOF_FLIGHTS
passage "orders" <<'EOF_ORDERS'
# The traveller's air orders, from the user centre's first row: the list opens on the finished
# orders; the first one's detail shows its flights, tickets and actions, another's its unpaid
# products, cancelled on their sub-order's page; then the unfinished
# tab, where a booking made in the demo lists first, and an unpaid order's detail with its pay
# bar and payment countdown.
wait 2
tap homeUserButton
select 0 0
# A new start is signed out: the order list's login gate asks for the password first.
@signin
screen
select A60000007
wait 2
screen
back
wait 1
# A paid order whose products are unpaid: its detail leads to their sub-order, cancelled.
select A60000006
wait 2
scroll 0 3000
tap 取消购买增值服务产品
wait 2
screen
tap 取消订单
alert 确定
wait 2
alert 确定
wait 1
back
wait 1
# The order booked in the demo, issued, first in the list (the latest first): one passenger's
# tickets refunded from its detail, after a look at the refund terms the quote follows.
select 0 0
wait 2
scroll 0 3000
tap 申请退票
wait 2
screen
tap 了解退票规则
wait 2
screen
back
wait 1
tap 王五
tap "确 认"
wait 2
screen
tap 确认退票
wait 2
alert 确定
wait 2
screen
tap 未完成订单
select A60000009
wait 2
screen
quit
EOF_ORDERS
passage "express delivery" <<'EOF_EXPRESS'
# Express delivery: the application form that no row of the client opens, pushed by `open`
# through the user centre's action 7 and its login gate (beyond what a person can do). Today's
# flight from the fixed departure city to Guangzhou, the goods with a description, a recipient
# with a passport, a sender, the terms ticked and read from their line, submitted: the result
# shows the waybill number and its "[我的快件]" link lists the new application first; a waybill
# with its status history, whose failed status shows its reason; back to the form.
wait 2
open ExpressDeliveryViewController
@signin
screen
tap 北京
wait 1
tap 广州
wait 1
type 请输入物品的名称 茶叶
type 预计重量 2
tap 开始填写
type objectDescription 两盒新茶，请勿挤压
tap 确 定
type 请输入收件人的姓名 Lucy
tap 身份证
select 护照
type 请输入收件人的证件号码 E12345678
type 请输入收件人的联系电话 13900139000
type 请输入寄件人的姓名 张晓岚
type 请输入寄件人的联系电话 13800138000
tap provisionButton
# The terms ticked open from their line.
tap 我已阅读并同意《疾风快递服务条款》
wait 2
screen
back
scroll 0 300
tap 提交申请
wait 2
screen
tapat 190,24 expressResultText
wait 2
screen
# The newest sample waybill (its goods: 玩具), numbered by the day it was applied for.
select 玩具
wait 2
screen
tap 查看原因
alert 确定
back
back
wait 1
screen
quit
EOF_EXPRESS
passage "a fare calendar no entry opens" <<'EOF_CALENDAR'
# A round-trip fare calendar that no entry of the client opens, pushed by `open` (beyond what a
# person can do). Without the route's fares it waits five seconds, then offers the next 90 days:
# a departure in the last row (the month turns to it), a confirm refused for want of a return,
# a return, confirmed.
wait 2
open AirlineCalendarViewController
wait 5
screen
tapat 68,285 fareCalendar
wait 1
screen
tap 确认
alert 0
tapat 205,285 fareCalendar
wait 1
tap 确认
wait 1
screen
quit
EOF_CALENDAR
passage "QR codes: a contact card and the web login" <<EOF_QR
# The drawer's scanner, signed in (the login comes first): a picture without a code reads
# nothing; a contact card shows its fields; its number goes to a sample person of the address
# book through the list and her editor, and the whole card is saved as a new contact.
wait 2
tap homeUserButton
tap 扫一扫
@signin
tap 扫一扫
wait 1
scan --picture resources/images/bannerDefault.png
screen
scan BEGIN:VCARD VERSION:3.0 "N:Doe;John;;;" TITLE:Pilot "TEL;TYPE=CELL:13900001111" "EMAIL;TYPE=WORK:john@example.com" END:VCARD
screen
tap 13900001111
alert 添加到手机通讯录
alert 添加到现有联系人
wait 1
screen
select 王小红
screen
tap 完成
wait 1
tap 保存
screen
tap 完成
wait 1
back
# A code of the web site's login service, held before the camera, then scanned and confirmed:
# the web site is signed in as the same traveller.
scan https://127.0.0.1:$tls_port/Tovane/Mobile/ScanQrCode?token=demo
tap homeUserButton
tap 扫一扫
wait 2
alert 确定
wait 2
quit
EOF_QR
passage "a passenger over 70" <<'EOF_ELDERLY'
# A passenger over 70: a one-way booking for the account's saved passenger 张国华 stops at the
# special-passenger form; filled in and ticked, it lets the order go to the confirmation.
@oneway-from-beijing
select "上海 Shanghai"
wait 1
@economy-to-passengers
select 张国华
tap "确  定"
wait 1
scroll 0 2000 添加乘机人
@sms-and-book
screen
type 工作单位 岚羽机械厂
type 家庭住址 北京市朝阳区建国路1号
type 常用语言 普通话
type 随行人员 张晓岚
return
# The declaration the switch agrees to, from the link in its sentence.
tapat 190,10 我已经阅读并同意岚羽航空《特殊旅客声明》
wait 1
screen
back
wait 1
tap declarationAgreeSwitch
tap 下一步
wait 3
screen
quit
EOF_ELDERLY
passage "an order cancelled" <<'EOF_CANCEL'
# The order just booked for the passenger over 70 is not wanted after all: the unfinished orders
# list it first; its detail cancels it.
wait 2
tap homeUserButton
select 0 0
@signin
tap 未完成订单
wait 2
select 0 0
wait 2
scroll 0 3000
tap 取消订单
wait 1
screen
alert 确定
wait 2
screen
quit
EOF_CANCEL
passage "an international passenger" <<'EOF_INTL'
# A one-way flight from Beijing to Tokyo: on its fill-in screen the passenger picker's add
# button opens the international passenger form and its pickers of the issuing country and the
# nationality; then the contact picker over the device's address book.
@oneway-from-beijing
tap 港澳台/国际
wait 1
select 东京
wait 1
@economy-to-passengers
tap 新增乘机人
wait 1
screen
tap 证件签发国
wait 1
screen
select China
wait 1
tap 国籍
wait 1
screen
select China
wait 1
screen
back
back
# The contact can come from the device's address book.
scroll 0 600 添加乘机人
tap 通讯录
wait 1
screen
quit
EOF_INTL
passage "health tips" <<'EOF_HEALTH'
# The health tips from the user centre: the list, a tip and its share panel.
wait 2
tap homeUserButton
select 健康园地
wait 2
screen
select 老年旅客出行提示
wait 2
screen
tap 分享
screen
quit
EOF_HEALTH
passage "travel checklists" <<'EOF_CHECKLISTS'
# The travel checklists (simplified Chinese only): the two preset lists seeded on the first
# visit; the domestic one opens with its help panel, a task folds open and a swipe ticks a thing.
wait 2
tap 旅行清单
screen
tap 说走就走(国内游)
wait 1
screen
tap closeHint
tap 出发前1天
screen
swipe right 带好泳装
screen
# A long press on the task's heading opens its editor to add a thing; the + button adds a task.
hold 1 出发前1天
wait 1
screen
type 请输入事项名称 带好充电宝
tap 完成
wait 1
tap +
wait 1
screen
type 请输入任务名称 出发当天
tap 完成
wait 1
screen
back
# A list of one's own: name, destination and date, saved; it opens by itself.
tap 新建清单
wait 1
type 请输入清单名称 海岛游
type 请输入目的地 三亚
tap 请选择出行日期
tap 確定
tap 保存
wait 1
screen
back
# The preset lists offered again: the domestic one added once more.
tap 添加预设清单
wait 1
screen
tap 国内游预设清单
tap 确定
wait 1
screen
# The travel tips from the host, and one of them.
tap 旅行贴示
wait 2
screen
select 出行前的行李整理
wait 2
screen
quit
EOF_CHECKLISTS
passage "airport guide" <<'EOF_AIRPORT'
# The flight tab bar's 机场助手 tab: the default airport; 选择机场 and another airport, its
# airlines and an airline's detail; back at Hongqiao, a transport line's stops, the telephones,
# a shop's detail and a facility's page (reached through a redirect).
wait 2
tap 机票
wait 2
tap 机场助手
wait 2
screen
tap selectAirPort
wait 1
screen
select 北京首都机场
wait 2
tap airPortCompany
wait 2
select 岚羽航空
wait 1
screen
back
back
tap selectAirPort
wait 1
select 上海虹桥机场
wait 2
tap airPortTraffic
wait 2
tap T2航站楼
wait 2
select 机场巴士
wait 2
select 机场一线
wait 2
screen
back
back
back
tap usefulPhoneNum
wait 2
screen
back
tap hotelAndShopping
wait 2
tap T2航站楼
wait 2
select 餐饮
wait 2
select 云上咖啡
wait 2
screen
back
back
back
tap airPortFacilities
wait 2
tap T2航站楼
wait 2
select 母婴室
wait 2
screen
quit
EOF_AIRPORT
passage "online check-in" <<EOF_CHECKIN
# 在线值机 signed out opens on the form: a ticket by flight number, date (tomorrow, from the date
# sheet: the evening flight's check-in closes 45 minutes before it leaves, so today's may have
# closed), name and document number; its boarding pass; then the device's history.
wait 2
tap 在线值机
wait 1
screen
# What to know before checking in, and what a bag may carry: two notice pages.
tap 了解《在线办理乘机手续须知》
wait 1
screen
back
wait 1
tap 了解《旅客行李中允许携带危险物品的规定》
wait 1
screen
back
wait 1
type 请输入办理值机的航班号 LY1234
tap 请选择出发日期
date $(day_after 1)
tap 確定
type 请输入办理值机的乘机人姓名 林海
type 乘机人的证件号码 G12345678
return
tap 下一步
wait 2
screen
back
tap 值机记录
wait 1
screen
back
# The tickets tab asks for a login; signed in, the traveller's tickets come five to a page, and
# a pull past the end brings the sixth, scrolled into view.
tap 我的机票
tap 您目前尚未登录,请先登录
@signin
screen
pull bottom 200
wait 2
scroll 0 300
screen
# The first ticket checked in from the list: its boarding pass.
scroll 0 -300
select 0 0
wait 2
screen
quit
EOF_CHECKIN
passage "products for a paid order" <<'EOF_PRODUCTS'
# Products for a paid order: the paid round trip's detail offers 选购增值服务产品. The product
# choice screen shows its two passengers in a strip of cards; for the first, the return's
# insurance is switched on (the outbound's is on already), 10 kg of extra baggage picked, seat
# 12A chosen on the seat map page and a beef rice on the meal page; a swipe shows the second
# passenger, whose outbound insurance joins the subtotal. Paying books everything in one batch
# and opens the sub-order list; its payment goes through the sample gateway.
@paid-round-trip
tap 选购增值服务产品
wait 2
screen
tap incrementServiceSwitch5
tap 请选择
pick "逾重行李 10公斤 ￥180"
tap 確定
tap 选择座位
wait 2
screen
link "12A ￥30"
screen
tap 确定
wait 1
tap 选择餐食
wait 2
screen
link "牛肉饭 ￥25"
wait 1
screen
swipe left 张晓岚
screen
tap 立即支付
wait 2
screen
tap 前往支付
wait 3
@sample-gateway
screen
quit
EOF_PRODUCTS
passage "flight change" <<'EOF_CHANGE'
# Flight change of the paid round trip, from the user centre's order list: 航班变更 on its
# detail, both passengers ticked, the outbound moved to the 15th of the month after next with
# the first flight offered, the return kept: the scheme's calculation is refused, as the new
# outbound would land after the return leaves. Back on the return leg, its first flight of the
# 16th; the scheme with each passenger's fees, the terms ticked, submitted. The first
# passenger's outbound holds the seat and meal bought in the passage before: the conflict page
# asks for the seat again on the new flight and keeps the meal; the change seat page is left
# without a seat (不选座继续), opened again and seat 15C picked and confirmed, the application
# resubmitted and paid with the sample gateway. Then
# another order's unpaid application is cancelled from its detail.
@paid-round-trip
tap 航班变更
wait 2
tap 张晓岚
tap 李明
screen
tap 下一步
wait 1
tap dateButton
wait 1
tap nextMonth
tap nextMonth
tap 15
wait 1
tap queryChangeButton
wait 2
select 起飞:
screen
tap 下一步
wait 1
tap 申请变更
wait 2
screen
alert 知道了
wait 1
tap dateButton
wait 1
tap nextMonth
tap nextMonth
tap 16
wait 1
tap queryChangeButton
wait 2
select 起飞:
screen
tap 申请变更
wait 2
screen
tap 我已阅读航班变更相关条款
wait 1
screen
back
wait 1
tap checkButton
tap 提交变更
wait 2
screen
tap reXuanZuo
wait 2
tap 不选座继续
wait 2
tap reXuanZuo
wait 2
link 15C
wait 2
screen
tap 确认选座
wait 1
screen
tap checkButton
tap 提交变更
wait 2
screen
alert 立即支付
wait 3
@sample-gateway
screen
link 查看订单
wait 2
type 请输入订单号或起抵城市搜索订单 A60000005
select A60000005
wait 2
scroll 0 3000
tap 取消航班变更
wait 2
screen
tap 取消航班变更
wait 1
alert 确定
wait 2
screen
alert 确定
wait 2
screen
quit
EOF_CHANGE
passage "special fares and a promotion's flights" <<'EOF_SPECIALS'
# The home screen's 特价机票 tile: the destinations from Shanghai with their lowest fares, the
# Hongqiao rows first, then Pudong's.
wait 2
tap 特价机票
wait 2
screen
# The arrival picker (from Shanghai it can be searched): one city narrows the list to it.
tap endCity
wait 1
screen
select "成都  Chengdu"
wait 1
screen
# A destination's tickets open on four weeks and more; the span button's list picks the first
# week.
select 成都
wait 3
screen
tap spanButton
wait 1
screen
select 第1周
wait 3
screen
# A ticket books its cheapest fare one way, a special-price cabin: signed out, the login gate,
# then the fill-in screen, which first says that such a ticket cannot be refunded or changed.
select ￥
wait 3
@signin
screen
alert 0
# Back on the home screen, the special fares again: their first banner, a promotion, lists its
# flights, then sorts them by price.
back
wait 1
back
wait 1
back
wait 1
tap 特价机票
wait 2
tap 成都特惠航班
wait 3
screen
tap 价格
screen
quit
EOF_SPECIALS
passage "flight status" <<'EOF_FSTATUS'
# Flight status, signed in (through the order list's login gate): the flight tab bar's 航班动态
# tab; a route query from 北京 to 上海 chosen in the airport picker, its list narrowed to the
# partner airline and back to all; the day's second flight opened (planned, under way or landed
# by the clock) and followed; the 关注的航班 tab lists it.
wait 2
tap homeUserButton
select 0 0
@signin
back
tap 机票
wait 2
tap 航班动态
wait 2
screen
tap fromCityButton
wait 1
type 从哪儿出发？ 北京
select 0 0
wait 1
tap toCityButton
wait 1
type 到哪儿去呢？ 上海
select 0 0
wait 1
tap 查询
wait 2
screen
tap 筛选
pick 云雀航空
tap 確定
screen
tap 筛选
pick 全部
tap 確定
select 0 1
wait 2
screen
tap 关注航班
wait 1
screen
back
back
tap 关注的航班
wait 2
screen
quit
EOF_FSTATUS
passage "account: coupons, avatar, personal information, loyalty" <<'EOF_ACCOUNT'
# The traveller's account pieces, signed in through the coupons' login gate: the coupons in both
# tabs; the account screen, where an avatar is chosen and saved, then shown in the user centre;
# the personal information saved; the loyalty application from the user centre with its SMS
# code; the loyalty centre page (the program's `open`), a link and back; last, logout.
wait 2
tap homeUserButton
select 我的优惠券
@signin
screen
tap 已使用
wait 2
screen
back
tap homeUserButton
select 我的帐户
wait 2
select 头像
screen
tap head_3.png
tap 确 定
wait 1
alert 0
back
tap homeUserButton
screen
select 我的帐户
wait 2
select 修改个人信息
wait 1
type 请输入您的电子邮箱地址 zhang@lanyu-air.example
tap 保存
wait 1
screen
alert 0
wait 1
back
# The saved passengers: the list; a passenger over 70 added in the editor, which leads on to
# the proof-material chooser, whose three forms he submits before he is deleted; another
# passenger's phone changed; the international tab and its form.
tap homeUserButton
select 我的帐户
wait 2
select 常旅客管理
wait 2
screen
tap 新增
wait 1
select 证件类型
wait 1
screen
select 身份证
wait 1
type 请输入您的姓名 李秀英
type 请输入您的证件号码 110101195001010033
tap 请选择您的出生日期
date 1950-01-01
tap 確定
type 请输入手机号码 13700137000
tap 保存
wait 2
screen
# The first way: a health certificate, its date and a picture from the album; submitted, the
# list comes back.
tap 方法一：上传健康证明
wait 2
screen
select 证明开据日期
tap 確定
select 证明材料图片
alert 相册
tap 使用照片
tap "提 交"
wait 2
screen
alert 确定
wait 1
# Opened again, his editor (read-only while his proof waits) leads to the chooser again: the
# second way, a flight with Lanyu in the last six months, submitted.
select 李秀英
wait 1
screen
tap 提供材料证明
wait 1
tap 方法二：提供岚航乘机证明
wait 2
screen
tap "提 交"
wait 2
alert 确定
wait 1
# The third way: a flight with another airline, its e-ticket, date and picture.
select 李秀英
wait 1
tap 提供材料证明
wait 1
tap 方法三：提供他航乘机证明
wait 2
screen
type 电子客票号 7811234567890
select 乘机日期
tap 確定
select 证件材料图片
alert 相册
tap 使用照片
tap "提 交"
wait 2
alert 确定
wait 1
# Last, he is deleted from his editor; the list goes on without him. Another passenger's phone
# is changed in hers.
select 李秀英
wait 1
tap 删除
alert 确定
wait 2
screen
select 王小雨
wait 1
clear 请输入手机号码
type 请输入手机号码 13700137001
tap 保存
wait 2
screen
alert 0
wait 1
tap 国际
wait 2
screen
tap 新增
wait 1
screen
back
back
back
tap homeUserButton
tap 立即申请成为璞罗会员
wait 1
tap 发送验证短信
wait 1
alert 0
wait 1
screen
type 必填项 246810
tap plumeraCardType
wait 1
select 身份证
type 请输入您的证件号码 110101198805200024
tap 提交申请
wait 1
alert 0
tap homeUserButton
screen
tap userCenterCover
open PlumeraCenterViewController
wait 1
screen
link 积分明细
wait 1
screen
back
wait 1
back
tap homeUserButton
select 我的帐户
wait 2
tap 退出登录
alert 确定
wait 1
tap homeUserButton
screen
quit
EOF_ACCOUNT
passage "airport taxi" <<'EOF_TAXI'
# 用车 asks for a login; signed in, the map stands at the sample position with its address in the
# bubble as the pick-up address. The form: a promoted destination, the earliest time the picker
# offers, name and phone, the SMS code sent and typed; the booking number.
wait 2
tap 用车
@signin
screen
tap 开始预约
wait 1
tap taxiEndPlace
wait 2
screen
select 北京市首都国际机场T3航站楼
tap 完成
wait 1
tap taxiDate
tap 確定
type taxiName 张晓岚
type taxiTel 13800138000
return
wait 1
tap 获取验证码
wait 2
alert 确定
type taxiCode 135790
return
tap taxiSubmit
wait 3
screen
# Back on the map, the traveller's bookings: the new one first; opened and cancelled, the list
# comes back with its new status.
back
wait 2
tap 查看我的预约
wait 3
screen
select 0 0
wait 1
screen
tap 取消预约
alert 确定
wait 2
alert 确定
wait 3
screen
# The pick-up address offers the addresses of earlier bookings; typing searches the map's places.
back
wait 1
tap 开始预约
wait 1
tap taxiStartPlace
wait 2
screen
clear 从哪儿出发
type 从哪儿出发 北京南
wait 1
screen
select 北京南站
wait 1
screen
quit
EOF_TAXI
passage "hotel orders and the hotel site" <<'EOF_HOTEL'
# Hotel orders from the user centre (behind the login gate): the list five to a page, an unpaid
# order's detail with its hotel, guests and actions, and its pay page on the hotel site. Then
# 酒店 on the home screen: the hotel site's start page, and the coupon button with the
# traveller's coupon count. A stay booked there: the search (tonight to tomorrow), a hotel, its
# first room's booking page with the dates and price, the coupon button's coupon page with the
# coupons claimed there (the page shows the new count in place, and one back leaves it), the
# submission and the reservation's detail; paid on the site's pages. Back home, the hotel
# orders list it first, paid; a confirmed stay of the coming week is opened and cancelled within
# its rule (free until 18:00 on the arrival day), its status saying the amount is refunded. (Tonight's
# stay would be refused from 18:00 on, and the demo plays at every hour.)
wait 2
tap homeUserButton
select 酒店订单
@signin
screen
select 蓝屿国际酒店
wait 2
screen
scroll 0 600 预定房型:
screen
tap "支  付"
wait 2
screen
back
back
back
wait 1
tap 酒店
wait 2
screen
link 查找酒店
wait 2
link 蓝屿大酒店
wait 2
screen
link 预订
wait 2
screen
tap 优惠券
wait 2
screen
link 领取优惠券
wait 2
alert 0
wait 2
screen
back
wait 2
link 提交订单
wait 2
screen
link 查看订单
wait 2
screen
scroll 0 600 预定房型:
tap "支  付"
wait 2
link 银行卡支付
wait 2
link 确认支付
wait 2
screen
# Back through the pay pages, the detail and the site's pages to the home screen. Shown again
# after a booking page, the site's screen claims the coupons by itself: claimed already, it is
# told so.
back
back
back
wait 1
back
wait 2
alert 0
back
back
back
back
back
wait 1
tap homeUserButton
select 酒店订单
wait 2
screen
select 城南快捷酒店
wait 2
scroll 0 600 预定房型:
tap "取  消"
alert 确定
wait 2
scroll 0 -600 联系人姓名:
screen
quit
EOF_HOTEL
# Weibo's open platform is stood in for by the fake host.
printf '{"weiboApiRoot": "http://127.0.0.1:%s/weibo/"}\n' "$port" >"$work/weibo.json"
passage "registration, passwords and outside-account logins" --config "$work/weibo.json" <<'EOF_REGISTER'
# Registration and passwords, signed out: a phone registration from the user centre with its
# SMS code sent and typed; the forgotten password reset by SMS code and a login with the new
# one, which opens the account screen; the login password changed there, and logout; a Weibo
# login through its pages; last, in English, the e-mail registration, and back to Chinese.
wait 2
tap homeUserButton
tap 快速注册
wait 2
screen
type 请输入您的姓名 王小羽
type 请输入您的手机号码 13912345678
tap btnSendVerificationSMS
wait 1
alert 0
wait 3
type 验证码 246810
type 密码 reg12345
type 确认密码 reg12345
tap "注 册"
wait 2
screen
alert 0
wait 1
tap homeUserButton
select 我的帐户
wait 1
tap 忘记密码
wait 1
screen
tap 发送验证短信
wait 1
alert 0
type 验证码 246810
type 新密码 newpass88
type 确认密码 newpass88
tap "确 定"
wait 2
screen
alert 0
wait 1
clear 登录密码
type 登录密码 newpass88
return
wait 3
screen
select 修改登录密码
wait 1
type 当前密码 newpass88
type 新密码 newpass99
type 确认新密码 newpass99
tap "确 定"
wait 3
screen
alert 0
wait 1
tap 退出登录
alert 确定
wait 1
tap homeUserButton
select 我的帐户
wait 1
tap 新浪微博
wait 2
screen
link 授权
wait 3
screen
alert 0
wait 2
screen
back
wait 1
tap homeUserButton
select 我的帐户
wait 2
tap 退出登录
alert 确定
wait 1
tap homeUserButton
select 0 7
wait 1
select 语言
select English
tap settingChoiceOK
wait 2
tap homeUserButton
tap "Sign up"
wait 1
screen
type Name Mei Lin
type E-mail mei.lin@lanyu-air.example
type Password fly2027
type Confirm fly2027
tap Register
wait 2
screen
alert 0
wait 1
tap homeUserButton
select Settings
wait 1
select Language
select 简体中文
tap settingChoiceOK
wait 2
screen
quit
EOF_REGISTER
passage "fare watch" <<'EOF_FAREWATCH'
# The fare watches from the user centre's 我的预约机票 (behind the login gate): the account's
# watches as cards by status; 新增 with the cities from the city picker, the first and last days,
# a cap and a phone, saved (the list reloads with it); the on-sale card bought: the lowest fares
# of its window and the results on its first day within the cap; a watch opened, its cap
# changed and saved; opened again and deleted after the confirmation.
wait 2
tap homeUserButton
select 我的预约机票
# The demo account (the passage before left another account's name in the form).
@signin
screen
tap 新增
wait 2
select 出发城市
select 上海
wait 1
select 到达城市
select 北京
wait 1
select 最早出发时间
tap 確定
select 最晚出发时间
tap 確定
type bespeakPrice 900
type bespeakMobile 13800138000
tap 通知提醒时段
pick 全天接受提醒
scroll 0 200
tap "保     存"
wait 3
screen
tap bespeakCard1
wait 3
screen
back
wait 2
tap bespeakCard0
wait 2
screen
clear bespeakPrice
type bespeakPrice 850
scroll 0 200
tap "保     存"
wait 2
screen
tap bespeakCard0
wait 2
tap 删除
alert 确定
wait 2
screen
quit
EOF_FAREWATCH
# The sample dialog: what the service answers to each sentence, and what the recording hears.
tomorrow=$(day_after 1)
after=$(day_after 2)
cat >"$work/voice-dialog.json" <<EOF_DIALOG
{
  "replies": {
    "查天气": {"result": {"input": "查天气", "output": "北京今天晴，12到21度",
      "semantics": {"request": {"action": "天气查询", "param": {"city": "北京"}}}}},
    "查询上海飞往北京的航班": {"result": {"input": "查询上海飞往北京的航班", "output": "正在为您查询上海飞往北京的航班",
      "semantics": {"request": {"action": "机票预订", "param": {"localQuery": "1",
        "departCity": {"code": "SHA", "name": "上海"}, "arriveCity": {"code": "PEK", "name": "北京"},
        "departDate": "$tomorrow"}}}}},
    "LY6670的航班状态": {"result": {"input": "LY6670的航班状态", "output": "正在为您查询LY6670的航班状态",
      "semantics": {"request": {"action": "航班动态", "param": {"localQuery": "1", "flight": "LY6670"}}}}},
    "附近有什么好吃的": {"result": {"input": "附近有什么好吃的", "output": "为您找到附近的餐厅",
      "semantics": {"request": {"action": "餐饮查询", "param": {"city": "北京", "category": "美食"}}}}},
    "预定一间明天晚上的酒店": {"result": {"input": "预定一间明天晚上的酒店", "output": "正在为您查找上海的酒店",
      "semantics": {"request": {"action": "酒店预订", "param": {"localQuery": "1", "city": {"name": "上海"},
        "checkInDate": "$tomorrow", "checkOutDate": "$after"}}}}}
  },
  "heard": ["LY6670的航班状态"]
}
EOF_DIALOG
passage "voice assistant" --speech "$work/voice-dialog.json" <<'EOF_VOICE'
# The voice assistant from the home screen's voice button: its engine starts; the menu's 查天气
# puts the weather in the chat; a typed flight request opens the flight results; back, a
# tap-to-talk recording hears a status question and opens the status list; back, a typed food
# question is answered in the chat, and a typed hotel request opens the hotel list. The speech
# service is the stand-in, playing the sample dialog.
wait 1
tap homeVoiceButton
screen
wait 2
tap voiceMenuButton
tap 查天气
wait 2
screen
tap voiceInputButton
type voiceInputField 查询上海飞往北京的航班
tap voiceSendButton
wait 3
screen
back
wait 2
tap voiceChangeRecordButton
tap voiceRecordButton
wait 1
screen
tap voiceRecordButton
wait 3
screen
back
wait 2
tap voiceInputButton
type voiceInputField 附近有什么好吃的
tap voiceSendButton
wait 2
screen
type voiceInputField 预定一间明天晚上的酒店
tap voiceSendButton
wait 2
screen
quit
EOF_VOICE
passage "user centre and settings" <<'EOF_SETTINGS'
# The user centre slides in from the title bar; its last row opens the settings screen.
wait 2
tap homeUserButton
screen
select 0 7
wait 1
screen
# The feedback form, sent.
scroll 0 300 settingTable
select 意见反馈
wait 1
type feedbackContent 值机很方便，希望增加更多航线。
type 联系电话 13800138000
type 电子邮箱 zhang@lanyu-air.example
tap "提  交"
wait 2
screen
back
wait 1
scroll 0 -300 settingTable
# The language picker: English, confirmed. The banners load again, and the home screen and
# the user centre come back in English.
select 语言
select English
tap settingChoiceOK
wait 2
screen
tap homeUserButton
screen
# The payment currency, from the host's list in English: US Dollar, confirmed.
select 0 4
wait 1
select Currency
select US Dollar
tap settingChoiceOK
wait 1
screen
back
tap homeUserButton
screen
quit
EOF_SETTINGS
