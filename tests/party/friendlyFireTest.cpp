/*
 * Checks that the host, the clients' settings and the damage rule agree on the friendly fire mode,
 * whether it comes from a script, a reloaded setting or the start. The default is group, which
 * spares partners and nobody else.
 */
#include "party/fixture.h"
#include "rules/friendlyFire.h"

namespace drelkan {
namespace {

class FriendlyFireModes : public PartyTest {
protected:
    FriendlyFire& rule() { return game().modules.feature<FriendlyFire>(); }

    // The last mode that was put into a client's settings.
    Value modeSent() const {
        // Stays nil when no mode was sent, which is how the test sees that a silent change reached
        // no client.
        Value mode;
        for (const Values& call : calls("SetGameSettingValue")) {
            if (call.at(1) == Value("friendly fire mode")) mode = call.at(2);
        }
        return mode;
    }
};

TEST_F(FriendlyFireModes, HostAndClientsFollowAScriptAndAReload) {
    startWithWolves();
    EXPECT_FALSE(rule().CanDamage(alice.pid, bob.pid));
    EXPECT_TRUE(rule().CanDamage(alice.pid, carol.pid));

    EXPECT_FALSE(rule().SetMode("sometimes"));
    EXPECT_TRUE(rule().SetMode("OFF", false));
    EXPECT_EQ(rule().GetMode(), "disabled");
    EXPECT_TRUE(modeSent().isNil());
    EXPECT_TRUE(rule().SetMode("Party"));
    EXPECT_EQ(modeSent(), Value("group"));

    setSetting("friendlyFireMode", "on");
    wait(3000);
    EXPECT_TRUE(rule().CanDamage(alice.pid, bob.pid));
    EXPECT_EQ(modeSent(), Value("enabled"));

    // With the host refusing, the test leaves open which mode wins, but clients must have been
    // told the one the rule holds.
    host.setAnswer("SetFriendlyFireMode", false);
    setSetting("friendlyFireMode", "off");
    wait(3000);
    EXPECT_EQ(modeSent(), Value(rule().GetMode()));
}

TEST_F(FriendlyFireModes, AHostThatRefusesTheModeEndsTheStart) {
    host.setAnswer("SetFriendlyFireMode", false);
    EXPECT_THAT([&] { startServer(); },
                ThrowsMessage<ScriptCrash>(HasSubstr("Unable to initialize friendly fire mode: group")));
    EXPECT_FALSE(hasFile("world/world.json"));
}

}  // namespace
}  // namespace drelkan
