// The server session's control-room part: identify, the operator's messages laid over the normal
// answers, and the seats' health with its lines in the log.
#include "server_session.h"

#include <set>

#include "server_texts.h"
#include "wire_format.h"

namespace server {
namespace {

// Log lines are UTF-8; a seat text is GBK, and in practice one digit. Anything else is shown as
// "?" rather than carried into the log as bytes of another encoding.
std::string SeatForLog(const std::string& seat_text) {
  std::string shown;
  for (char c : seat_text) shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return shown;
}

std::string Place(const std::string& seat_text, const std::string& address) {
  std::string place = "显示屏 " + SeatForLog(seat_text);
  if (!address.empty()) place += " (" + address + ")";
  return place;
}

std::string NoticeReply(const std::string& seat_text, const std::string& text) {
  return wire::BuildResultReply(wire::BuildPoll(seat_text), "-1," + text);
}

bool IsReply(const Effect& effect) {
  return effect.kind == Effect::Kind::Send &&
         wire::ReadClientMessage(effect.bytes).kind == wire::ClientMessageKind::Reply;
}

std::string Target(std::optional<int> seat) {
  return seat ? std::to_string(*seat) + "号屏" : std::string("全部显示屏");
}

}  // namespace

void ServerSession::IdentifyPressed() {
  const auto before = NoticeTexts();
  notices_.Identify(clock_());
  log_->Write("辨认：各显示屏显示自己的屏号 5 秒");
  NoticesChanged(before);
}

MessageVerdict ServerSession::ShowMessage(std::string_view utf8, std::optional<int> seat) {
  if (utf8.empty()) return MessageVerdict::kEmpty;
  std::optional<std::string> wire_text = MessageWireText(utf8);
  if (!wire_text) return MessageVerdict::kNotGbk;
  const auto before = NoticeTexts();
  notices_.Show(seat, std::move(*wire_text));
  log_->Write("消息发往" + Target(seat) + "：" + std::string(utf8));
  NoticesChanged(before);
  return MessageVerdict::kShown;
}

void ServerSession::ClearMessage(std::optional<int> seat) {
  const auto before = NoticeTexts();
  notices_.Clear(seat);
  log_->Write("清除" + Target(seat) + "的消息");
  NoticesChanged(before);
}

std::map<ConnectionId, std::pair<std::string, std::string>> ServerSession::NoticeTexts() const {
  std::map<ConnectionId, std::pair<std::string, std::string>> texts;
  std::set<ConnectionId> seen;
  for (const SeatRecord& record : core_.seats().records()) {
    // A connection is answered from its first seat, and so is it told.
    if (!seen.insert(record.handle).second) continue;
    if (std::optional<std::string> text = notices_.TextFor(SeatNumberForNotices(record.seat_text)))
      texts.emplace(record.handle, std::make_pair(record.seat_text, std::move(*text)));
  }
  return texts;
}

void ServerSession::OverlayNotices(Effects& effects) const {
  if (!notices_.identifying() && !notices_.to_all() && notices_.to_seats().empty()) return;
  const auto texts = NoticeTexts();
  if (texts.empty()) return;
  std::set<ConnectionId> told;
  Effects overlaid;
  for (Effect& effect : effects) {
    const auto notice = texts.find(effect.connection);
    if (notice != texts.end() && IsReply(effect)) {
      if (!told.insert(effect.connection).second) continue;  // one reply is enough
      effect.bytes = NoticeReply(notice->second.first, notice->second.second);
    }
    overlaid.push_back(std::move(effect));
  }
  // A poll that the display mode leaves unanswered is answered with the notice all the same.
  if (polled_ && !told.contains(*polled_)) {
    const auto notice = texts.find(*polled_);
    if (notice != texts.end())
      overlaid.push_back(
          Effect{Effect::Kind::Send, *polled_, NoticeReply(notice->second.first, notice->second.second)});
  }
  effects = std::move(overlaid);
}

void ServerSession::NoticesChanged(
    const std::map<ConnectionId, std::pair<std::string, std::string>>& before) {
  const auto after = NoticeTexts();
  Effects out;
  std::set<ConnectionId> seen;
  for (const SeatRecord& record : core_.seats().records()) {
    if (!seen.insert(record.handle).second) continue;
    const auto was = before.find(record.handle);
    const auto is = after.find(record.handle);
    const bool had = was != before.end();
    const bool has = is != after.end();
    if (had == has && (!has || was->second == is->second)) continue;
    if (has) {
      out.push_back(
          Effect{Effect::Kind::Send, record.handle, NoticeReply(is->second.first, is->second.second)});
      continue;
    }
    // Back to what a poll gets now; where that is nothing (no display mode yet) the splash, so
    // that the notice does not stay on the screen.
    const std::string poll = wire::BuildPoll(record.seat_text);
    std::optional<std::string> answer =
        AnswerPoll(poll, core_.mode(), record.seat_text, core_.result_table(), core_.choice());
    out.push_back(Effect{Effect::Kind::Send, record.handle, answer ? *answer : wire::BuildSplashReply(poll)});
  }
  Apply(std::move(out));
}

void ServerSession::CheckHealth() {
  const std::vector<HealthChange> changes = health_.Update(core_, clock_(), drop_reason_);
  drop_reason_ = DropReason::kClosedByServer;
  for (const HealthChange& change : changes) {
    const std::string place = Place(change.seat_text, change.address);
    switch (change.kind) {
      case HealthChange::Kind::kMarked:
        log_->Write(place + " 超过 3 秒没有消息");
        break;
      case HealthChange::Kind::kDropped:
        log_->Write(place + " 掉线：" + DropReasonText(change.reason));
        break;
      case HealthChange::Kind::kBack:
        log_->Write(place + " 恢复");
        break;
    }
  }
}

}  // namespace server
