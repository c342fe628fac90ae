#include "config.h"

namespace assets {

std::string makeConfig() {
    // Every key of every section, without blanks around "=". The figures' capped values start
    // below their caps (hp 5, maxPower 1.0, numHoming 9), so that power-ups can raise them.
    return R"(# Pyrelle settings
fullscreen=0

[Game]
startingMap=0

[Character]
invincibleTime=3.0
blastSize=2.0
detonationDelay=3.0
hp=3
maxBombs=1
maxPower=0.7
speed=3.0
powerRate=0.5
numHoming=3
homingSpeed=3.0
bombSize=1

[EndGame]
timeToReset=5.0

[Powerup]
respawnTime=8.0
virusProb=10

[Virus]
lifeTime=15.0
slowSpeed=2.0
delayTime=20.0
weakPower=0.202

[Network]
isServerNotClient=0
isNonDedicatedServer=1
localGame=0
clientNum=1
connectIP=127.0.0.1
)";
}

}  // namespace assets
