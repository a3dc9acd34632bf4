// Reading and writing described fields as JSON: the reader, the writer and what they share.
#pragma once

#include "engine/core/JsonFieldsReader.h"
#include "engine/core/JsonFieldsShared.h"
#include "engine/core/JsonFieldsWriter.h"
