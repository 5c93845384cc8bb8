// Byte-for-byte fixtures: the byte examples of the protocol's documentation, one fixture per
// record type (values hand-encoded), and the debug text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "Net/support/WireSamples.h"

namespace {

using wiretest::Bytes;
using wiretest::hex;
using wiretest::toHex;

// The body is the fields alone; frameHex below puts the 12-byte header in front: an int32 0, the
// group and the sub id.
std::string bodyHex(INetPacket& message) { return toHex(wiretest::encodeBody(message)); }
std::string frameHex(INetPacket& message) { return toHex(wiretest::buildFrame(message)); }

template <class Record>
std::string recordHex(const Record& record) {
    ByteArray out;
    record.encode(out);
    return toHex(Bytes(out.base(), out.wr_ptr()));
}

// The readable() check makes sure the fixture is used up to its last byte; a decoder that stops
// early would otherwise pass. It doesn't end the test, so the record is still returned for the
// caller's own checks.
template <class Record>
Record decodeRecord(const std::string& bytesHex) {
    const Bytes bytes = hex(bytesHex);
    ByteArray in(bytes.data(), static_cast<int>(bytes.size()), ByteArray::ReadOnly{});
    Record record;
    record.decode(in);
    EXPECT_EQ(in.readable(), 0) << bytesHex;
    return record;
}

// Fixtures are grouped by field for reading. Going through bytes and back gives them the spacing
// of toHex, so the two texts can be compared.
std::string norm(const std::string& bytesHex) { return toHex(hex(bytesHex)); }

// ---- records ----

TEST(GoldenRecords, BagKeyValueAndSetBonusPair) {
    const std::string bytes = "05000000 02000000 6162";
    EXPECT_EQ(recordHex(obj_bag_keyValue{5, "ab"}), norm(bytes));
    const auto kv = decodeRecord<obj_bag_keyValue>(bytes);
    EXPECT_EQ(kv, (obj_bag_keyValue{5, "ab"}));
    // Shows that equality looks at the text too, not just at the index.
    EXPECT_NE(kv, (obj_bag_keyValue{5, "ac"}));
    // "No place" is index -1 with an empty text and still takes eight bytes on the wire.
    EXPECT_EQ(recordHex(net::noBagSlot()), norm("FFFFFFFF 00000000"));

    // -2 in two's complement is 0xFFFFFFFE, sent with its lowest byte first.
    const std::string pair = "03000000 FEFFFFFF";
    EXPECT_EQ(recordHex(obj_taozhuang_keyValue{3, -2}), norm(pair));
    EXPECT_EQ(decodeRecord<obj_taozhuang_keyValue>(pair).value, -2);
}

TEST(GoldenRecords, MailData) {
    // 256 and 0x01020304 would read differently in another byte order, and the empty texts show
    // that a length word is sent even when there is nothing behind it.
    const obj_mail_data mail{7, 256, 0x01020304, 2, -1, "1*5*2", "", "Hi", ""};
    const std::string bytes =
        "07000000 00010000 04030201 02000000 FFFFFFFF 05000000 312A352A32 00000000 02000000 4869 00000000";
    EXPECT_EQ(recordHex(mail), norm(bytes));
    EXPECT_EQ(decodeRecord<obj_mail_data>(bytes), mail);
}

TEST(GoldenRecords, RankingRows) {
    // The id is 64 bits wide: low word 5, then high word 1. The next 01000000 is already the rank.
    const std::string gold = "05000000 01000000 01000000 01000000 41 1E000000 E8030000";
    EXPECT_EQ(recordHex(obj_rank_gold{(1LL << 32) + 5, 1, "A", 30, 1000}), norm(gold));
    EXPECT_EQ(decodeRecord<obj_rank_gold>(gold).player_id, (1LL << 32) + 5);

    // 1.5f has the bits 0x3FC00000 and is exact in binary, so the decoded value can be compared
    // with plain equality.
    const std::string grade = "09000000 00000000 02000000 00000000 03000000 0000C03F";
    EXPECT_EQ(recordHex(obj_rank_grade{9, 2, "", 3, 1.5f}), norm(grade));
    EXPECT_EQ(decodeRecord<obj_rank_grade>(grade).exp, 1.5f);

    const std::string level = "FFFFFFFF FFFFFFFF 03000000 01000000 42 04000000 0C000000";
    EXPECT_EQ(recordHex(obj_rank_level{-1, 3, "B", 4, 12}), norm(level));
    EXPECT_EQ(decodeRecord<obj_rank_level>(level).player_id, -1);

    // All eight bytes of the id differ, so swapped bytes or swapped halves would both show.
    const std::string wdsl = "08070605 04030201 04000000 01000000 43 05000000 41000000";
    EXPECT_EQ(recordHex(obj_rank_wdsl{0x0102030405060708LL, 4, "C", 5, 65}), norm(wdsl));
    EXPECT_EQ(decodeRecord<obj_rank_wdsl>(wdsl).times, 65);
}

TEST(GoldenRecords, PlayerInfo) {
    // Fields that aren't set here stay empty, and each of them adds four zero bytes to the fixture
    // below, a count or a length.
    obj_rank_playerinfo info;
    info.rank = 1;
    info.player_id = 2;
    info.nickname = "N";
    info.level = 10;
    info.head_icon = 3;
    info.equips = {"e"};
    info.skill_slots = "{1}";
    info.carried_dish = -1;
    info.artifact_slots = "{0,-1,-1}";
    const std::string bytes =
        "01000000 02000000 00000000 01000000 4E 0A000000 03000000"
        " 01000000 01000000 65"   // equips ["e"]
        " 00000000 00000000"      // star items, extra texts
        " 03000000 7B317D"        // skill slots "{1}"
        " 00000000 00000000"      // skill levels, dish levels
        " FFFFFFFF"               // carried dish
        " 00000000 00000000 00000000"
        " 09000000 7B302C2D312C2D317D";
    EXPECT_EQ(recordHex(info), norm(bytes));
    EXPECT_EQ(decodeRecord<obj_rank_playerinfo>(bytes), info);
}

TEST(GoldenRecords, BagItem) {
    // Six int32 values come first, then three lists, each with its count in front: 24 bytes, then
    // 8 for {7}, 12 for {30, 40} and 4 for the empty list, 48 in all.
    obj_bag_item item{4, 0, 101, 1, 0, 2, {7}, {30, 40}, {}};
    const std::string bytes =
        "04000000 00000000 65000000 01000000 00000000 02000000"
        " 01000000 07000000 02000000 1E000000 28000000 00000000";
    EXPECT_EQ(recordHex(item), norm(bytes));
    EXPECT_EQ(decodeRecord<obj_bag_item>(bytes), item);
}

TEST(GoldenRecords, DecodeAppendsToLists) {
    obj_bag_item item;
    // The record already holds 9 and the bytes carry one entry, 5. decode adds to what is there,
    // so a record used for a second message has to be emptied first.
    item.prefix_ids = {9};
    const Bytes bytes = hex("00000000 00000000 00000000 00000000 00000000 00000000 01000000 05000000 00000000 00000000");
    ByteArray in(bytes.data(), static_cast<int>(bytes.size()), ByteArray::ReadOnly{});
    item.decode(in);
    EXPECT_EQ(item.prefix_ids, (std::vector<std::int32_t>{9, 5}));
}

// ---- messages of groups 1-6 ----

TEST(GoldenMessages, HeaderOnlyMessages) {
    req_login_server login;
    // This request has a body, so just the header is compared: 12 bytes are 24 digits and 11
    // spaces, 35 characters.
    EXPECT_EQ(frameHex(login).substr(0, 35), norm("00000000 01000000 00000000"));
    req_login_info info;
    EXPECT_EQ(frameHex(info), norm("00000000 01000000 03000000"));
    req_mail_list mails;
    EXPECT_EQ(frameHex(mails), norm("00000000 03000000 00000000"));
    req_heartbeat beat;
    EXPECT_EQ(frameHex(beat), norm("00000000 04000000 00000000"));

    notify_refresh refresh;
    // An empty text from decodeBody means that decoding raised no error, here with no bytes at
    // all.
    EXPECT_EQ(wiretest::decodeBody(refresh, Bytes()), "");
}

TEST(GoldenMessages, HeaderIsReadBackByTheBase) {
    req_receive_mail request;
    request.mail_id = 12;
    const Bytes frame = wiretest::buildFrame(request);
    EXPECT_EQ(toHex(frame), norm("00000000 03000000 02000000 0C000000"));
    ByteArray in(frame.data(), static_cast<int>(frame.size()), ByteArray::ReadOnly{});
    const auto back = net::createMessage(net::messageKey(3, 2));
    // The qualified call runs the base version, which reads the 12 header bytes. The virtual call
    // after it goes on from there with the fields, so the two can't change places.
    back->INetPacket::decode(in);
    back->decode(in);
    EXPECT_EQ(back->key(), net::messageKey(3, 2));
    // The cast relies on key (3, 2) having created exactly this class.
    EXPECT_EQ(static_cast<req_receive_mail&>(*back).mail_id, 12);
}

TEST(GoldenMessages, LoginAndPay) {
    req_login_server login;
    login.user_id = "u1";
    login.platform_id = 3;
    login.channel_name = "ch";
    login.login_sign = "0123";
    login.version_code = "12";
    // Values follow one another without names, types or padding, so both sides must agree on the
    // order of the fields.
    EXPECT_EQ(bodyHex(login), norm("02000000 7531 03000000 02000000 6368 04000000 30313233 02000000 3132"));

    req_pay_order order;
    order.shop_key = "k";
    order.price = 6.0f;
    const std::string body = bodyHex(order);
    // The price is the last field. Four bytes make 11 characters, and 6.0f has the bits
    // 0x40C00000.
    EXPECT_EQ(body.substr(body.size() - 11), "00 00 C0 40");
}

TEST(GoldenMessages, BagOrderAndMail) {
    req_ptbag_sort empty;
    EXPECT_EQ(bodyHex(empty), "00 00 00 00");

    req_ptbag_sort three;
    three.entries = {{0, "a"}, {1, ""}, {2, "b"}};
    // The count comes first, then entries of 9, 8 and 9 bytes; the middle one has an empty text
    // and ends with its length word.
    EXPECT_EQ(bodyHex(three), norm("03000000 00000000 01000000 61 01000000 00000000 02000000 01000000 62"));

    req_open_mail_attachment open;
    open.mail_ids = {7, 9};
    // The 48 zero digits are 24 bytes of fields left unset. With the count and two ids that makes
    // the 36 checked below.
    EXPECT_EQ(bodyHex(open), norm("02000000 07000000 09000000" + std::string(48, '0')));
    EXPECT_EQ(wiretest::encodeBody(open).size(), 36u);
}

// ---- messages of groups 11-32 ----

TEST(GoldenMessages, GuidePetAndRankings) {
    req_basecfg_GameGuideStatus guide;
    guide.guide_status = "{0,0,0,1}";
    EXPECT_EQ(bodyHex(guide), norm("09000000 7B302C302C302C317D"));

    req_pet_interaction pet;
    pet.gouyu_gain = 2;
    pet.item = net::noBagSlot();
    // The second word is a field the test leaves unset; it is sent as zero, because a message has
    // no way to leave a field out.
    EXPECT_EQ(bodyHex(pet), norm("02000000 00000000 FFFFFFFF 00000000"));

    req_role_info role;
    role.player_id = (1LL << 32) + 5;
    // 0x0F is group 15, followed by sub id 5 and then the id with its low word first.
    EXPECT_EQ(frameHex(role), norm("00000000 0F000000 05000000 05000000 01000000"));

    ack_rank rank;
    EXPECT_EQ(bodyHex(rank), norm(std::string(56, '0')));
}

TEST(GoldenMessages, EquipmentStrengthen) {
    // A fresh request: int32 0, three entries of index 0 and an empty string, an empty string.
    req_equip_strengthen fresh;
    // 4 + 3 * 8 + 4 = 32 bytes, all zero.
    EXPECT_EQ(wiretest::encodeBody(fresh), Bytes(32, 0));

    // A worn item strengthened with a material stack that was used up.
    req_equip_strengthen used;
    used.gold_cost = 300;
    used.material = {12, ""};
    used.worn_entry = {2, "x"};
    // A fresh entry has index 0, which is a real place, so "no bag entry" has to be set by hand.
    used.bag_entry = net::noBagSlot();
    used.total_property = "{1.0}";
    EXPECT_EQ(bodyHex(used),
              norm("2C010000 0C000000 00000000 02000000 01000000 78 FFFFFFFF 00000000 05000000 7B312E307D"));

    const auto answer = net::createMessage(net::messageKey(20, 4));
    ASSERT_NE(answer, nullptr);
    // The result code 0 comes first, then the gold: 0x07D0 is 2000.
    EXPECT_EQ(wiretest::decodeBody(*answer, hex("00000000 D0070000")), "");
    EXPECT_EQ(static_cast<ack_equip_strengthen&>(*answer).gold, 2000);
}

TEST(GoldenMessages, TakingOffAndEmptyLists) {
    // Taking off a worn item: the slot, no bag index, no worn entry, the item's new bag slot.
    req_equip_clothing off;
    off.off_slot = 2;
    off.on_bag_index = -1;
    off.worn_entry = net::noBagSlot();
    off.bag_entry = {7, "e"};
    EXPECT_EQ(bodyHex(off), norm("02000000 FFFFFFFF FFFFFFFF 00000000 07000000 01000000 65 00000000 00000000"));

    req_skill_upgrade upgrade;
    upgrade.gold_cost = 1;
    EXPECT_EQ(bodyHex(upgrade), norm("01000000 00000000"));

    // A list with count 0 decodes to an empty list and consumes 4 bytes.
    ack_delete_mail deleted;
    int consumed = 0;
    EXPECT_EQ(wiretest::decodeBody(deleted, hex("00000000 00000000"), &consumed), "");
    // Four bytes for the result code and four for the count.
    EXPECT_EQ(consumed, 8);
    EXPECT_TRUE(deleted.mail_ids.empty());
}

TEST(GoldenMessages, ShopsAndMiniGames) {
    req_exchange_zhenbaogebuy buy;
    buy.material = {3, ""};
    buy.bag_entry = {4, "i"};
    buy.star_entry = net::noBagSlot();
    buy.extra_entry = net::noBagSlot();
    const std::string body = bodyHex(buy);
    // Eight bytes make 23 characters, which is the last entry with index -1 and an empty text.
    EXPECT_EQ(body.substr(body.size() - 23), "FF FF FF FF 00 00 00 00");

    req_minigame_start_touhu touhu;
    touhu.daibi_cost = 5;
    EXPECT_EQ(frameHex(touhu), norm("00000000 1D000000 07000000 05000000"));

    req_achieve_result achieve;
    achieve.achieve_levels = "{0,0,2}";
    EXPECT_EQ(bodyHex(achieve), norm("00000000 00000000 07000000 7B302C302C327D 00000000"));
}

TEST(GoldenMessages, Battle) {
    req_battle_copy_start start;
    start.blood = 1200.0f;
    // 1200.0f has the bits 0x44960000.
    EXPECT_EQ(bodyHex(start), norm("00009644 00000000"));

    req_battle_main_reset reset;
    reset.gouyu_cost = 10;
    reset.chapter_counts = "{1}";
    EXPECT_EQ(bodyHex(reset), norm("0A000000 00000000 00000000 03000000 7B317D"));

    req_battle_main_end end;
    end.good_boxes = "{2,50,0};{1,3,1}";
    const Bytes bytes = wiretest::encodeBody(end);
    // The first 24 bytes are an unset field, the length 16 and the 16 characters of the text. The
    // next four are the length word of the text that follows, so the slices must change if a field
    // is added before it.
    EXPECT_EQ(toHex(Bytes(bytes.begin(), bytes.begin() + 24)),
              norm("00000000 10000000 7B322C35302C307D3B7B312C332C317D"));
    EXPECT_EQ(toHex(Bytes(bytes.begin() + 24, bytes.begin() + 28)), "00 00 00 00");  // no common chests
}

TEST(GoldenMessages, AnswerWithAFailureCodeStillDecodesWhole) {
    const auto answer = net::createMessage(net::messageKey(24, 10));
    // A result other than 0 doesn't cut decoding short: the fields behind it are still read, so
    // they have to be in the bytes of a refusal as well.
    EXPECT_EQ(wiretest::decodeBody(*answer, hex("02000000 64000000 01000000 02000000 4142")), "");
    const auto& rename = static_cast<ack_role_nickname_change&>(*answer);
    EXPECT_EQ(rename.result, 2);
    EXPECT_EQ(rename.gouyu, 100);
    EXPECT_EQ(rename.nickname, "AB");
}

TEST(GoldenMessages, BytesAfterTheLastFieldAreLeftUnread) {
    ack_pay_gouyu answer;
    int consumed = 0;
    EXPECT_EQ(wiretest::decodeBody(answer, hex("00000000 05000000 EEEE"), &consumed), "");
    // Eight of the ten bytes are used. The two extra ones raise no error, so a longer answer is
    // still accepted.
    EXPECT_EQ(consumed, 8);
    EXPECT_EQ(answer.gouyu, 5);
}

TEST(GoldenMessages, BuildThatDoesNotFitLeavesTheBufferUntouched) {
    char buffer[20];
    ByteArray out(buffer, sizeof buffer);
    out.write_int(42);
    req_basecfg_GameGuideStatus guide;
    guide.guide_status = "{0,0,0,1}";  // 12 + 13 bytes do not fit in the 16 left
    try {
        guide.build(out);
        FAIL() << "build should not fit";
    } catch (const char* text) {
        EXPECT_STREQ(text, "write out");
    }
    // The 12-byte header alone would have fitted into the 16 bytes left. The position staying at 4
    // shows that no half-built message remains behind the 42.
    EXPECT_EQ(out.writePosition(), 4);
}

// ---- debug text ----

TEST(DebugText, RecordsListsAndEscapes) {
    EXPECT_EQ((obj_bag_keyValue{5, "a'b\n\\\x01"}).tostring(), "[5,'a\\'b\\n\\\\\\x01',]");
    EXPECT_EQ((obj_bag_item{1, 2, 3, 4, 5, 6, {7, 8}, {}, {9}}).tostring(), "[1,2,3,4,5,6,[7,8,],[],[9,],]");
    // 1LL << 40 needs more than 32 bits, and 0.1f is printed in short form, not with the digits of
    // its nearest binary value.
    EXPECT_EQ((obj_rank_grade{1LL << 40, 1, "x", 2, 0.1f}).tostring(), "[1099511627776,1,'x',2,0.1,]");
}

TEST(DebugText, MessagesRedactSecrets) {
    req_login_server login;
    login.user_id = "u1";
    login.platform_id = 3;
    login.channel_name = "ch";
    login.login_sign = "d41d8cd98f00b204e9800998ecf8427e";
    login.version_code = "12";
    // The mark stands in the field's place without quotes, so the fields after it keep their
    // position.
    EXPECT_EQ(login.tostring(), "req_login_server{'u1',3,'ch',<redacted>,'12',}");

    ack_pay_order order;
    order.shop_key = "gift6";
    order.order_id = "ORDER-991";
    EXPECT_EQ(order.tostring(), "ack_pay_order{0,'gift6',<redacted>,}");

    notify_new_mail mail;
    mail.mail.id = 3;
    mail.mail.title = "T";
    // A record inside a message is printed in brackets without a class name, while the message
    // itself carries one. The leading 0 is the result code.
    EXPECT_EQ(mail.tostring(), "notify_new_mail{0,[3,0,0,0,0,'','','T','',],}");

    req_pay_order pay;
    pay.shop_key = "k";
    pay.price = 6.0f;
    // A whole float is printed without a decimal point.
    EXPECT_EQ(pay.tostring(), "req_pay_order{'k',6,}");
    req_heartbeat beat;
    EXPECT_EQ(beat.tostring(), "req_heartbeat{}");
}

}  // namespace
