// The control room in words: health lines, notices, the log's tail, and the buttons' effects.
#include "control_room_presenter.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "gbk_utf8.h"

namespace server {

using platform::Utf8ToGbk;

namespace {

// All the control room's words, converted to GBK together; W() builds one static Words on first
// use, so later refreshes reuse these strings instead of converting again.
struct Words {
  std::string seat = Utf8ToGbk("显示屏 ");
  std::string connected_since = Utf8ToGbk("连接于 ");
  std::string last_message = Utf8ToGbk("上次消息 ");
  std::string seconds_ago = Utf8ToGbk(" 秒前");
  std::string just_now = Utf8ToGbk("刚刚有消息");
  std::string poll_interval = Utf8ToGbk("轮询间隔 ");
  std::string seconds = Utf8ToGbk(" 秒");
  std::string no_interval = Utf8ToGbk("轮询间隔 —");
  std::string round_trip = Utf8ToGbk("往返 ");
  std::string milliseconds = Utf8ToGbk(" 毫秒");
  std::string no_round_trip = Utf8ToGbk("往返 —");
  std::string waiting = Utf8ToGbk("待发 ");
  std::string bytes = Utf8ToGbk(" 字节");
  std::string live = Utf8ToGbk("正常");
  std::string silent = Utf8ToGbk("超过 3 秒没有消息");
  std::string dropped_at = Utf8ToGbk("掉线于 ");
  std::string colon = Utf8ToGbk("：");
  std::string unregistered = Utf8ToGbk("未登记的连接：");
  std::string identifying = Utf8ToGbk("正在辨认：各显示屏显示自己的屏号");
  std::string to_all = Utf8ToGbk("全部显示屏");
  std::string screen_word = Utf8ToGbk("号屏");
  std::string no_notices = Utf8ToGbk("显示屏上没有消息");
  std::string empty_message = Utf8ToGbk("请先输入要显示的消息。");
  std::string not_gbk = Utf8ToGbk("消息里有 GBK 无法表示的字符，没有发送。");
  ControlRoomTexts texts{
      Utf8ToGbk("辨认显示屏"),
      Utf8ToGbk("清除掉线记录"),
      Utf8ToGbk("消息："),
      Utf8ToGbk("显示"),
      Utf8ToGbk("清除"),
      {Utf8ToGbk("全部显示屏"), Utf8ToGbk("1号屏"), Utf8ToGbk("2号屏"), Utf8ToGbk("3号屏"),
       Utf8ToGbk("4号屏"), Utf8ToGbk("5号屏")},
      Utf8ToGbk("显示屏状态"),
      Utf8ToGbk("服务端日志"),
  };
};

const Words& W() {
  static const Words words;
  return words;
}

// Fixed-point with `places` decimals, e.g. Decimal(1.5, 1) gives "1.5".
std::string Decimal(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Maps a message_targets index to a seat: 0 (all screens) and any negative index give nullopt,
// which the session takes as every screen; 3 gives seat 3.
std::optional<int> TargetSeat(int target) {
  if (target <= 0) return std::nullopt;
  return target;
}

// The first Refresh (fresh) reports every field changed even when it equals its default;
// afterwards a field is stored and flagged only when its value differs.
template <class T>
void Set(T value, T& shown, bool& changed, bool fresh) {
  changed = fresh || value != shown;
  if (changed) shown = std::move(value);
}

}  // namespace

PreviewColour HealthColour(SeatCondition condition) {
  switch (condition) {
    case SeatCondition::kLive:
      return {0, 0x80, 0};
    case SeatCondition::kSilent:
      return {0xd0, 0x70, 0};
    case SeatCondition::kDropped:
      return {0xc0, 0, 0};
  }
  return {};
}

const ControlRoomTexts& ControlRoomTextsShown() {
  return W().texts;
}

// localtime_s and localtime_r fill the caller's tm instead of a shared static one; 16 characters
// hold "HH:MM:SS" and its terminator.
std::string ClockTime(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// The lambdas read the on-air state, chosen file and time anew at each preview refresh, and
// capture `session` by reference, so the session must outlive this presenter.
ControlRoomPresenter::ControlRoomPresenter(ServerSession& session, FileWatch& watch, ShrinkTest shrinks,
                                           WallClock wall)
    : session_(session),
      preview_(
          session.core(), [&session](ConnectionId id) { return session.on_air().Of(id); },
          [&session] { return session.ChosenResultFilePath(); }, watch, std::move(shrinks),
          [&session] { return session.Now(); }),
      wall_(std::move(wall)) {
  // Two screens on one seat are named by their addresses.
  preview_.SetAddressOf([&session](ConnectionId id) { return session.AddressOf(id); });
}

std::string ControlRoomPresenter::HealthText(const SeatHealthEntry& entry, Clock::time_point now,
                                             std::chrono::system_clock::time_point wall_now) const {
  const Words& w = W();
  // The steady clock says how long ago; the wall clock says when that was.
  const auto when = [&](Clock::time_point at) {
    // With the steady now at 100 s, an event at 40 s and wall_now 12:00:00, the event shows as
    // 11:59:00.
    return ClockTime(wall_now - std::chrono::duration_cast<std::chrono::system_clock::duration>(now - at));
  };
  std::string text = w.seat + entry.seat_text;
  if (!entry.address.empty()) text += "  " + entry.address;
  // A dropped seat's line ends with when and why it dropped; the connection, poll, round-trip and
  // queue parts apply only to connected seats.
  if (entry.condition == SeatCondition::kDropped)
    return text + "  " + w.dropped_at + when(entry.dropped_at) + w.colon +
           Utf8ToGbk(DropReasonText(entry.reason));
  text += "  " + w.connected_since + when(entry.connected_since);
  // Whole seconds and one decimal: a healthy screen's line stays still from refresh to refresh,
  // and a still line costs the window nothing to show again.
  text += "  " +
          (entry.since_last_message < std::chrono::seconds(1)
               ? w.just_now
               : w.last_message +
                     std::to_string(
                         std::chrono::duration_cast<std::chrono::seconds>(entry.since_last_message).count()) +
                     w.seconds_ago);
  text +=
      "  " + (entry.poll_interval ? w.poll_interval + Decimal(Seconds(*entry.poll_interval), 1) + w.seconds
                                  : w.no_interval);
  const ConnectionFacts& facts = session_.connection_facts();
  // Asked of the socket layer at each refresh and shown in milliseconds with one decimal, e.g.
  // 1500 µs as "1.5"; a layer that does not measure gives nullopt and the dash.
  const auto round_trip = facts.RoundTrip(entry.connection);
  text +=
      "  " + (round_trip ? w.round_trip +
                               Decimal(std::chrono::duration<double, std::milli>(*round_trip).count(), 1) +
                               w.milliseconds
                         : w.no_round_trip);
  text += "  " + w.waiting + std::to_string(facts.BytesWaiting(entry.connection)) + w.bytes;
  text += "  " + (entry.condition == SeatCondition::kSilent ? w.silent : w.live);
  return text;
}

const ControlRoomPage& ControlRoomPresenter::Refresh() {
  const Words& w = W();
  // The page keeps a pointer into the preview's own page, valid as long as preview_, which lives
  // with this presenter.
  page_.preview = &preview_.Refresh();
  const Clock::time_point now = session_.Now();
  const auto wall_now = wall_();

  std::vector<HealthLine> health;
  for (const SeatHealthEntry& entry : session_.health().Entries(now))
    health.push_back(HealthLine{HealthText(entry, now, wall_now), entry.condition});
  Set(std::move(health), page_.health, page_.health_changed, fresh_);

  // A set, so two records on one connection count once: 5 connections with records {a, a, b, c},
  // all still known, give 3 live seated and 2 unregistered.
  std::set<ConnectionId> seated;
  for (const SeatRecord& record : session_.core().seats().records()) seated.insert(record.handle);
  // A seat whose connection is gone is no connection: only live ones count.
  std::size_t live_seated = 0;
  for (ConnectionId id : seated) live_seated += session_.core().Knows(id) ? 1 : 0;
  std::string unregistered =
      w.unregistered + std::to_string(session_.core().connection_count() - live_seated);
  // The unregistered count is shown inside the health label, so a change in it alone must mark
  // health changed.
  if (unregistered != page_.unregistered) page_.health_changed = true;
  page_.unregistered = std::move(unregistered);

  const ScreenNotices& notices = session_.notices();
  std::string notice_lines;
  const auto add = [&](const std::string& line) {
    if (!notice_lines.empty()) notice_lines += '\n';
    notice_lines += line;
  };
  // Identify first, then the all-screens message, then each seat's message in to_seats order; with
  // none a single no-messages line keeps the label from going blank.
  if (notices.identifying()) add(w.identifying);
  if (notices.to_all()) add(w.to_all + w.colon + *notices.to_all());
  for (const auto& [seat, text] : notices.to_seats())
    add(std::to_string(seat) + w.screen_word + w.colon + text);
  if (notice_lines.empty()) notice_lines = w.no_notices;
  Set(std::move(notice_lines), page_.notices, page_.notices_changed, fresh_);

  Set(refusal_, page_.refusal, page_.refusal_changed, fresh_);

  const LogTail& tail = session_.log_tail();
  // Rebuilt only when the tail's written counter moves; log_written_ starts at the largest size_t,
  // so even a first comparison differs.
  page_.log_changed = fresh_ || tail.written() != log_written_;
  if (page_.log_changed) {
    log_written_ = tail.written();
    page_.log.clear();
    for (const LoggedLine& line : tail.lines()) {
      if (!page_.log.empty()) page_.log += '\n';
      page_.log += ClockTime(line.at) + " " + Utf8ToGbk(line.text);
    }
  }
  // Cleared only after every field is set, so the whole first page is marked changed.
  fresh_ = false;
  return page_;
}

void ControlRoomPresenter::ShowClicked(const std::string& utf8, int target) {
  // The refusal waits in refusal_ and reaches the page at the next Refresh, which the window calls
  // right after each click.
  switch (session_.ShowMessage(utf8, TargetSeat(target))) {
    case MessageVerdict::kShown:
      refusal_.clear();
      break;
    case MessageVerdict::kEmpty:
      refusal_ = W().empty_message;
      break;
    case MessageVerdict::kNotGbk:
      refusal_ = W().not_gbk;
      break;
  }
}

void ControlRoomPresenter::ClearClicked(int target) {
  // Clearing has no verdict, so an earlier refusal always goes.
  refusal_.clear();
  session_.ClearMessage(TargetSeat(target));
}

}  // namespace server
