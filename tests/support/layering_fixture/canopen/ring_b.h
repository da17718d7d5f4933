// Half of an include loop inside a folder.
#pragma once
