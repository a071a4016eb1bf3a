/*
 * Fills a registry that maps the names buttons carry to shared action objects, and defines the
 * global registry. The constructor does all the registering, so a factory is complete as soon as
 * it is built. The actions hold no state, which lets one instance serve several buttons.
 */
#include "engine/behaviors/buttonfunctorfactory.h"

#include "engine/behaviors/buttonactions.h"

// Initialisation order across source files is unspecified, so another global's constructor must
// not count on these names being registered.
buttonFunctorFactory buttonFunctors;

buttonFunctorFactory::buttonFunctorFactory()
{
    // The string is the key, not the class name: "windowedMode" runs windowedFunctor.
    Register("debugFunctor", std::make_shared<debugButtonFunctor>());
    Register("quitFunctor", std::make_shared<quitButtonFunctor>());
    Register("resumeFunctor", std::make_shared<resumeButtonFunctor>());
    Register("optionsFunctor", std::make_shared<optionsButtonFunctor>());
    Register("creditsFunctor", std::make_shared<creditsButtonFunctor>());
    Register("confirmDestructiveAction", std::make_shared<confirmDestructiveActionFunctor>());
    Register("negateDestructiveAction", std::make_shared<negateDestructiveActionFunctor>());
    Register("restartLevel", std::make_shared<restartLevelFunctor>());
    Register("fullscreen", std::make_shared<fullScreenFunctor>());
    Register("windowedMode", std::make_shared<windowedFunctor>());
    Register("sfxIncreaseVol", std::make_shared<sfxIncreaseFunctor>());
    Register("sfxDecreaseVol", std::make_shared<sfxDecreaseFunctor>());
    Register("musicIncreaseVol", std::make_shared<musicIncreaseFunctor>());
    Register("musicDecreaseVol", std::make_shared<musicDecreaseFunctor>());
    Register("backButton", std::make_shared<backButtonFunctor>());
    Register("returnMainMenu", std::make_shared<returnMainMenuFunctor>());
    Register("continueButton", std::make_shared<continueFunctor>());
    Register("HowToPlay", std::make_shared<howToPlayFunctor>());
}
