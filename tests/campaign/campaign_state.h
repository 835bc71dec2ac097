// A copy of every campaign record, so that a test can say which fields a rule
// changes and check that nothing else moved.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "campaign/countries.h"
#include "campaign/units.h"

// Copies the general, soldier and country tables by value and compares two such copies field by
// field. A test takes one copy before a command, edits it to the expected outcome, and compares it
// with a second copy taken afterwards. The comparison lists its fields by hand, so a field added
// to a record has to be added there too before a change in it can be noticed.
struct CampaignState {
    UnitRecord general[UnitCount];
    UnitRecord soldier[UnitCount];
    CountryRecord country[CountryCount];

    static CampaignState Take() {
        CampaignState s;
        for (int i = 0; i < UnitCount; ++i) {
            s.general[i] = GeneralTable[i];
            s.soldier[i] = SoldierTable[i];
        }
        for (int c = 0; c < CountryCount; ++c) s.country[c] = Countries.country[c];
        return s;
    }
};

// The quotes keep a null pointer apart from a name that reads null. Comparing the resulting
// strings compares the text and not the addresses.
inline std::string NameText(const char* name) { return name ? std::string("\"") + name + "\"" : "null"; }

// Adds one failure per differing field, named like "general[3].soldiers".
inline void ExpectSameUnit(const std::string& where, const UnitRecord& want, const UnitRecord& got) {
// The macro puts the field's own name into the failure message. It is undefined at the end of the
// function so that the country comparison can define it again.
#define CAMPAIGN_FIELD(f) EXPECT_EQ(want.f, got.f) << where << "." #f
    EXPECT_EQ(NameText(want.name), NameText(got.name)) << where << ".name";
    CAMPAIGN_FIELD(hp);
    CAMPAIGN_FIELD(maxHp);
    CAMPAIGN_FIELD(attack);
    CAMPAIGN_FIELD(defence);
    CAMPAIGN_FIELD(blockRate);
    CAMPAIGN_FIELD(speed);
    CAMPAIGN_FIELD(soldiers);
    CAMPAIGN_FIELD(maxSoldiers);
    CAMPAIGN_FIELD(image);
    CAMPAIGN_FIELD(width);
    CAMPAIGN_FIELD(height);
    CAMPAIGN_FIELD(owner);
    CAMPAIGN_FIELD(scale);
    CAMPAIGN_FIELD(attackKind);
    CAMPAIGN_FIELD(formation);
    // As an int the flag is printed as a number in a failure, whatever small type holds it.
    EXPECT_EQ(int(want.canAct), int(got.canAct)) << where << ".canAct";
#undef CAMPAIGN_FIELD
}

inline void ExpectSameCountry(const std::string& where, const CountryRecord& want, const CountryRecord& got) {
#define CAMPAIGN_FIELD(f) EXPECT_EQ(want.f, got.f) << where << "." #f
    EXPECT_EQ(int(want.active), int(got.active)) << where << ".active";
    EXPECT_EQ(NameText(want.name), NameText(got.name)) << where << ".name";
    CAMPAIGN_FIELD(markerX);
    CAMPAIGN_FIELD(markerY);
    CAMPAIGN_FIELD(money);
    CAMPAIGN_FIELD(actingGeneral);
    CAMPAIGN_FIELD(battleMode);
    CAMPAIGN_FIELD(specialGauge);
    EXPECT_EQ(int(want.specialActive), int(got.specialActive)) << where << ".specialActive";
    CAMPAIGN_FIELD(hostility);
    CAMPAIGN_FIELD(tax);
    CAMPAIGN_FIELD(armyTrainingUses);
    CAMPAIGN_FIELD(markerImage);
#undef CAMPAIGN_FIELD
}

// The checks do not stop at the first difference, so one run reports the differing fields of the
// whole campaign.
inline void ExpectSameState(const CampaignState& want, const CampaignState& got) {
    for (int i = 0; i < UnitCount; ++i) {
        ExpectSameUnit("general[" + std::to_string(i) + "]", want.general[i], got.general[i]);
        ExpectSameUnit("soldier[" + std::to_string(i) + "]", want.soldier[i], got.soldier[i]);
    }
    for (int c = 0; c < CountryCount; ++c) {
        ExpectSameCountry("country[" + std::to_string(c) + "]", want.country[c], got.country[c]);
    }
}
