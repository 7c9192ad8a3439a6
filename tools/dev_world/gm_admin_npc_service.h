// The development world's answers to the game master's live NPC editor and
// drop table window: one standing NPC's values (1 by 2, 3 by 4), a step to
// the next or previous one (9 by 10), and a drop table page by page (5 by 6,
// 7 by 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kGmLiveNpcRequest = 1;
inline constexpr std::uint16_t kGmLiveNpc = 2;
inline constexpr std::uint16_t kGmLiveNpcSet = 3;
inline constexpr std::uint16_t kGmLiveNpcSetAnswer = 4;
inline constexpr std::uint16_t kGmDropPageRequest = 5;
inline constexpr std::uint16_t kGmDropPage = 6;
inline constexpr std::uint16_t kGmDropRowChange = 7;
inline constexpr std::uint16_t kGmDropRowAnswer = 8;
inline constexpr std::uint16_t kGmLiveNpcStep = 9;
inline constexpr std::uint16_t kGmLiveNpcStepAnswer = 10;

// Each request has one size; anything else is refused unanswered.
inline constexpr std::size_t kLiveNpcRequestSize = 10;
inline constexpr std::size_t kLiveNpcSetSize = 14;
inline constexpr std::size_t kDropPageRequestSize = 14;
inline constexpr std::size_t kDropRowChangeSize = 22;
inline constexpr std::size_t kLiveNpcStepSize = 10;

// Object ids of NPCs run from here; the windows name an NPC by the rest,
// 0 to 19999.
inline constexpr std::uint16_t kNpcObjectIdBase = 10000;
inline constexpr std::uint16_t kLastNpcObjectId = 29999;

inline constexpr std::uint8_t kLiveDone = 0;
inline constexpr std::uint8_t kLiveNotGm = 1;
inline constexpr std::uint8_t kLiveNotFound = 2;
inline constexpr std::uint8_t kLiveRefused = 2;
// The drop window's "DB error": the table it names does not exist.
inline constexpr std::uint8_t kDropNoTable = 3;

// Requests 1, 3 and 9: the object index at 6; 3 adds the field id and the
// value, 9 the direction.
inline constexpr std::size_t kLiveIndexAt = 6;
inline constexpr std::size_t kLiveSetFieldAt = 8;
inline constexpr std::size_t kLiveSetValueAt = 10;
inline constexpr std::size_t kLiveStepDirectionAt = 8;
inline constexpr std::uint8_t kStepNext = 1;
inline constexpr std::uint8_t kStepPrevious = 0xFF;

// Reply 2: status, object index, type, name, then the values.
inline constexpr std::size_t kLiveNpcSize = 158;
inline constexpr std::size_t kLiveStatusAt = 6;
inline constexpr std::size_t kLiveReplyIndexAt = 10;
inline constexpr std::size_t kLiveTypeIdAt = 12;
inline constexpr std::size_t kLiveNameAt = 14;
inline constexpr std::size_t kLiveNameWidth = 24;
inline constexpr std::size_t kLiveMaxHealthAt = 42;
inline constexpr std::size_t kLiveTileXAt = 46;
inline constexpr std::size_t kLiveTileYAt = 48;
inline constexpr std::size_t kLiveDirectionAt = 50;
inline constexpr std::size_t kLiveActionAt = 52;
inline constexpr std::size_t kLiveDeadAt = 53;
inline constexpr std::size_t kLiveOwnerAt = 58;
inline constexpr std::size_t kLiveEffectAt = 66;
// Replies 4 and 10: status, field id (4), object index at 10.
inline constexpr std::size_t kLiveShortReplySize = 14;
inline constexpr std::size_t kLiveSetAnswerFieldAt = 7;

// The fields a live NPC keeps: where reply 2 carries each, and how wide.
struct LiveField {
  std::uint8_t id;
  std::size_t at;
  std::uint8_t width;
  bool is_signed;
};
inline constexpr std::uint8_t kLiveFieldHealth = 1;
inline constexpr std::uint8_t kLiveFieldLook = 2;
inline constexpr std::uint8_t kLiveFieldMana = 31;
inline constexpr LiveField kLiveFields[] = {
    {1, 38, 4, true},    {2, 54, 2, true},    {3, 64, 1, false},   {4, 65, 1, false},   {5, 90, 1, true},
    {6, 91, 1, true},    {7, 92, 1, true},    {8, 70, 4, true},    {9, 74, 4, true},    {10, 78, 4, true},
    {11, 82, 4, true},   {12, 86, 4, true},   {20, 94, 4, true},   {21, 98, 4, true},   {22, 102, 4, true},
    {23, 106, 4, true},  {24, 110, 4, true},  {25, 114, 4, true},  {26, 118, 4, true},  {27, 122, 4, true},
    {28, 138, 1, true},  {29, 139, 1, true},  {30, 140, 1, true},  {31, 130, 4, true},  {32, 134, 4, true},
    {33, 126, 4, true},  {40, 146, 4, true},  {41, 150, 4, true},  {42, 154, 1, true},  {43, 93, 1, true},
    {44, 155, 1, false}, {45, 156, 1, true},  {46, 157, 1, false},
};

// Request 5: table, page. Reply 6: status, page, page count, rows, table,
// name, then ten rows of 62 bytes.
inline constexpr std::size_t kDropPageTableAt = 6;
inline constexpr std::size_t kDropPageIndexAt = 10;
inline constexpr std::size_t kDropPageSize = 682;
inline constexpr std::size_t kDropPageStatusAt = 6;
inline constexpr std::size_t kDropPagePageAt = 7;
inline constexpr std::size_t kDropPageCountAt = 8;
inline constexpr std::size_t kDropPageRowsAt = 9;
inline constexpr std::size_t kDropPageTableIdAt = 10;
inline constexpr std::size_t kDropPageNameAt = 14;
inline constexpr std::size_t kDropPageNameWidth = 48;
inline constexpr std::size_t kDropPageFirstRowAt = 62;
inline constexpr std::size_t kDropPageRowSize = 62;
inline constexpr std::size_t kDropRowsAPage = 10;
inline constexpr std::size_t kDropRowWeightAt = 4;
inline constexpr std::size_t kDropRowMinAt = 8;
inline constexpr std::size_t kDropRowMaxAt = 12;
inline constexpr std::size_t kDropRowTierAt = 16;
inline constexpr std::size_t kDropRowItemAt = 20;
inline constexpr std::size_t kDropRowItemWidth = 42;

// Request 7: table, row key, column, page, value. Reply 8: status, column,
// page, table at 10.
inline constexpr std::size_t kDropChangeTableAt = 6;
inline constexpr std::size_t kDropChangeKeyAt = 10;
inline constexpr std::size_t kDropChangeColumnAt = 14;
inline constexpr std::size_t kDropChangePageAt = 15;
inline constexpr std::size_t kDropChangeValueAt = 18;
inline constexpr std::size_t kDropAnswerSize = 14;
inline constexpr std::size_t kDropAnswerColumnAt = 7;
inline constexpr std::size_t kDropAnswerPageAt = 8;
inline constexpr std::size_t kDropAnswerTableAt = 10;
// The window shows a row's weight as a chance in basis points: 10000 is a
// certain drop once the roll has chosen the row, and more means nothing.
inline constexpr std::int32_t kMostDropWeight = 10000;
enum DropColumn : std::uint8_t { kColumnWeight = 1, kColumnMin = 2, kColumnMax = 3, kColumnTier = 4 };

bool is_admin_npc_request(const Bytes& message);

// What the desk reads of the connection asking: its rank, the NPCs
// standing around its player, whose shown health follows a health change,
// and every other NPC its map shows (bosses, casters, the crowd's and the
// spots' monsters), whose values it keeps but whose view it does not tell.
struct LiveNpcAsker {
  bool game_master = false;
  std::vector<NpcPlace>& npcs;
  std::vector<NpcPlace> others = {};
};

// The live NPCs' values, made from their type when first asked for and
// kept per object for the run; the drop pages are the NPCs tab's tables.
class AdminNpcDesk {
 public:
  // A well-formed request is answered (status 1 for anyone but a game
  // master); the record is one line a request, "npc live ...", "npc step
  // ..." or "drops ...", empty for a snapshot polled again unchanged.
  GmAnswer answer(NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request);

 private:
  struct LiveNpc {
    std::map<std::uint8_t, std::int32_t> fields;
    std::int32_t max_health = 0;
    // The health the view showed when the values were last set; a hit
    // changing it there brings the health along.
    std::uint8_t shown_percent = 100;
  };
  // `follows_view`: the NPC's shown health is the player's own NPCs', and a
  // change there (a hit) brings its health along.
  LiveNpc& live(const NpcDesk& types, const NpcPlace& npc, bool follows_view);
  GmAnswer answer_snapshot(const NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request);
  GmAnswer answer_set(const NpcDesk& types, const LiveNpcAsker& asker, const Bytes& request);
  GmAnswer answer_step(const LiveNpcAsker& asker, const Bytes& request) const;
  GmAnswer answer_page(const NpcDesk& types, bool game_master, const Bytes& request) const;
  GmAnswer answer_row_change(NpcDesk& types, bool game_master, const Bytes& request) const;

  std::map<std::uint16_t, LiveNpc> live_;
  // The editor asks every two seconds: a snapshot line repeated unchanged is recorded once.
  std::string last_snapshot_record_;
};

}  // namespace qm::dev_world
