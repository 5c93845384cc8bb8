// Every action of the engine, for code that runs them: the base classes, the property actions,
// the instant actions, the composites and the eases.
#pragma once

#include "Engine/Action.h"
#include "Engine/ActionComposite.h"
#include "Engine/ActionEase.h"
#include "Engine/ActionInstant.h"
#include "Engine/ActionInterval.h"
