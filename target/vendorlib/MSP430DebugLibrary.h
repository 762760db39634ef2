/* The C entry points of the MSP430 debug library as the vendor-library target calls them and
   as the suite's stand-in library exports them. Every entry point answers 0 on success and -1
   on failure unless noted; the reason is MSP430_Error_String (MSP430_Error_Number ()). */
#ifndef TARVEX_MSP430_DEBUG_LIBRARY_H
#define TARVEX_MSP430_DEBUG_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records the library fills. */
#define MSP430_IDENTIFY_RECORD_SIZE 172 /* 16-bit identifier at byte 2 (0: none), name at byte 4 */
#define MSP430_DEVICE_RECORD_SIZE 36    /* name at byte 4 */
#define MSP430_BREAKPOINT_FIELDS 17     /* 32-bit fields; 1 mode (1 code), 2 address, 6 enable */
#define MSP430_REGISTER_COUNT 16

/* MSP430_State: these states are halted; 1 is running. */
#define MSP430_STATE_STOPPED 0
#define MSP430_STATE_RUNNING 1
#define MSP430_STATE_SINGLE_STEP_COMPLETE 2
#define MSP430_STATE_BREAKPOINT_HIT 3

/* MSP430_Run modes. */
#define MSP430_RUN_FREE 1
#define MSP430_RUN_SINGLE_STEP 2
#define MSP430_RUN_TO_BREAKPOINT 3

/* MSP430_Configure options. */
#define MSP430_CONFIGURE_LOCKED_FLASH_ACCESS 5
#define MSP430_CONFIGURE_INTERFACE_MODE 8
#define MSP430_CONFIGURE_MEMORY_ACCESS_END 10
#define MSP430_CONFIGURE_UNLOCK_BSL 11
#define MSP430_CONFIGURE_RUN_TO_BREAKPOINT 14
#define MSP430_CONFIGURE_DEBUG_IO_BREAKPOINT 18

/* MSP430_Erase types. */
#define MSP430_ERASE_SEGMENT 0
#define MSP430_ERASE_MAIN 1
#define MSP430_ERASE_ALL 2

typedef void (*MSP430FirmwareUpdateCallback)(uint32_t message, uint32_t value, uint32_t extra, void *client);
typedef void (*MSP430EemEventCallback)(uint32_t message, uint32_t value, uint32_t extra, void *client);
typedef void (*MSP430SystemNotifyCallback)(int32_t event);

typedef int32_t (*MSP430_Initialize_t)(const char *port, int32_t *version);
typedef int32_t (*MSP430_Close_t)(int32_t vccOff);
typedef int32_t (*MSP430_Identify_t)(char *record, int32_t size, int32_t index);
typedef int32_t (*MSP430_GetFoundDevice_t)(char *record, int32_t size);
typedef int32_t (*MSP430_OpenDevice_t)(const char *device, const char *password, int32_t passwordLength,
                                       int32_t deviceCode, int32_t setId);
typedef int32_t (*MSP430_Device_t)(int32_t index, char *record, int32_t size);
typedef int32_t (*MSP430_Configure_t)(int32_t option, int32_t value);
typedef int32_t (*MSP430_VCC_t)(int32_t millivolts);
typedef int32_t (*MSP430_Reset_t)(int32_t methods, int32_t execute, int32_t releaseJtag);
typedef int32_t (*MSP430_Erase_t)(int32_t type, int32_t address, int32_t length);
typedef int32_t (*MSP430_Memory_t)(int32_t address, char *buffer, int32_t count, int32_t read);
typedef int32_t (*MSP430_VerifyMem_t)(int32_t address, int32_t length, const char *data);
typedef int32_t (*MSP430_Secure_t)(void);
typedef int32_t (*MSP430_Error_Number_t)(void);
/* The text of an error code, or null. */
typedef const char *(*MSP430_Error_String_t)(int32_t code);
typedef int32_t (*MSP430_Registers_t)(int32_t *values, int32_t mask, int32_t read);
typedef int32_t (*MSP430_Run_t)(int32_t mode, int32_t releaseJtag);
typedef int32_t (*MSP430_State_t)(int32_t *state, int32_t stop, int32_t *cycles);
typedef int32_t (*MSP430_EEM_Read_Register_Test_t)(int32_t reg, int32_t *value);
typedef int32_t (*MSP430_EEM_Write_Register_t)(int32_t reg, int32_t value);
typedef int32_t (*MSP430_FET_FwUpdate_t)(const char *file, MSP430FirmwareUpdateCallback callback, void *client);
typedef int32_t (*MSP430_FET_GetFwVersion_t)(int32_t *version);
typedef int32_t (*MSP430_GetNumberOfUsbIfs_t)(int32_t *count);
typedef int32_t (*MSP430_GetNameOfUsbIf_t)(int32_t index, char **name, int32_t *status);
typedef int32_t (*MSP430_SET_SYSTEM_NOTIFY_CALLBACK_t)(MSP430SystemNotifyCallback callback);
typedef int32_t (*MSP430_EEM_Init_t)(MSP430EemEventCallback callback, void *client, const int32_t *messageIds);
/* handle: 0 asks for a new breakpoint and receives it; an all-zero block removes handle. */
typedef int32_t (*MSP430_EEM_SetBreakpoint_t)(uint16_t *handle, const int32_t *block);

#ifdef __cplusplus
}
#endif

#endif
