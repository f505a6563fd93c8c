#pragma once

// The English catalogue, in catalogue order: the one place where a key and its text are written.
// TEXT(key, text) is a fixed message. PARAM(key, function, text) takes one argument, appended
// right after the text (which ends in its own space), and is answered by the named catalogue
// function. A line that puts a value after a label is one PARAM of its own, never the label's
// text glued to the value in code: French wants a no-break space before its colon, and an Arabic
// line must keep a Latin value in its place. Everything keyed by message name (accessors, name lookup, catalogue) expands this list.
//
// "[[time]]" in machineWillStartAutomaticallyAfter is literal text, not a placeholder.
#define QUILLOMAT_MESSAGES(TEXT, PARAM) \
    TEXT(MachineServicePrice, "Machine Service Price") \
    TEXT(accessCode, "Access code") \
    TEXT(active, "Active") \
    PARAM(activePort, m2, "Active ") \
    TEXT(activateDeviceAtTheBackend, "This device is not active: activate it at the backend with the id above") \
    TEXT(add, "Add") \
    TEXT(appName, "Quillomat") \
    TEXT(back, "Back") \
    TEXT(baudRate, "Baud Rate") \
    TEXT(beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor, "Before you continue to payment please make sure you closed the machine door") \
    TEXT(browser, "Browser") \
    TEXT(chooseStartingModeFirst, "Choose a machine and a starting mode first") \
    TEXT(cancel, "Cancel") \
    TEXT(clickToEdit, "Click to Edit") \
    TEXT(close, "Close") \
    TEXT(closeNotification, "Close notification") \
    TEXT(closeTheDoor, "Close The Door") \
    TEXT(command, "Command") \
    TEXT(config, "Config") \
    TEXT(connectedDevices, "Connected Devices") \
    TEXT(contactInformation, "Contact Information") \
    TEXT(continueStr, "Continue") \
    TEXT(copy, "Copy") \
    TEXT(copyDeviceId, "Copy Device Id") \
    TEXT(copyLocal, "Copy Local") \
    TEXT(data, "Data") \
    TEXT(deleteMode, "Delete mode") \
    TEXT(device, "Device") \
    TEXT(deviceId, "Device Id") \
    TEXT(deviceName, "Device Name") \
    TEXT(deviceNotRegistered, "Device Not Registered") \
    TEXT(deviceSettings, "Device Settings") \
    TEXT(deviceStatus, "Device Status") \
    TEXT(done, "Done") \
    TEXT(email, "Email") \
    TEXT(enter, "Enter") \
    TEXT(error, "Error") \
    PARAM(errorWith, m8, "Error: ") \
    TEXT(finishTheSetup, "Finish The Setup") \
    TEXT(fullName, "Full Name") \
    TEXT(goToHomePage, "Go to Home Page") \
    TEXT(inAppExcution, "In App Execution") \
    TEXT(inAppExcutionDescription, "This will launch the serial port with the selected mode from within the app") \
    TEXT(inAppExcutionUsage, "No need to be set up") \
    TEXT(inactive, "Inactive") \
    PARAM(invalidNumber, m9, "Invalid number: ") \
    TEXT(keyboardDelete, "Delete") \
    TEXT(keyboardHide, "Hide keyboard") \
    TEXT(keyboardLanguage, "Keyboard language") \
    TEXT(keyboardLetters, "Letters") \
    TEXT(keyboardShift, "Shift") \
    TEXT(keyboardSpace, "Space") \
    TEXT(keyboardSymbols, "Symbols") \
    TEXT(language, "Language") \
    TEXT(laucnhMachinesWith, "Laucnh Machines With") \
    TEXT(launchProcesss, "Launch Process") \
    TEXT(launchSettingNotStored, "The launch setting could not be stored: it applies until the console restarts") \
    TEXT(launchingMethodDescription, "This will launch the serial port with the selected mode, by using one of the methods") \
    TEXT(loading, "Loading") \
    TEXT(local, "Local") \
    TEXT(localAvailableMachines, "Local Available Machines") \
    TEXT(localNotSetYet, "Local not set yet") \
    TEXT(machine, "Machine") \
    PARAM(machineLine, m3, "Machine: ") \
    TEXT(machineDidNotStart, "The machine did not start") \
    TEXT(machineDoorIsClosedStartNow, "Machine door is closed, start now") \
    PARAM(machineStartedWith, m10, "started passed with: ") \
    TEXT(machineWillStartAutomaticallyAfter, "Machine will start automatically after [[time]]") \
    TEXT(makeOrder, "make an order") \
    TEXT(mode, "Mode") \
    TEXT(name, "Name") \
    TEXT(noRecentOrders, "No paid orders in the last 7 days") \
    TEXT(openYourCameraOrRinvaleAppAndScanTheQRCode, "Open your camera or Rinvale app and scan the QR Code") \
    TEXT(optional, "Optional") \
    TEXT(orderCreationFailed, "We could not create your order") \
    TEXT(orderNotCreated, "We could not create your order. Please try again.") \
    TEXT(orderMachineMayBeRunning, "We cannot tell whether the machine started. Please check it and contact the administrator before paying again.") \
    TEXT(orderNumber, "Order Number") \
    PARAM(orderNumberLine, m4, "Order Number: ") \
    TEXT(orderPaidBeforeRestart, "This order was paid. Is it yours? Close the machine door and start it.") \
    TEXT(otherPaidOrders, "Other paid orders") \
    TEXT(orderOutcome, "Outcome") \
    TEXT(orderOutcomeMayBeRunning, "Unknown: the machine may be running") \
    TEXT(orderOutcomeNotStarted, "Not started") \
    TEXT(orderOutcomeStartFailed, "Start failed") \
    TEXT(orderOutcomeStarted, "Started") \
    TEXT(orderOutcomeStarting, "Starting") \
    TEXT(orderPaidAt, "Paid at") \
    TEXT(pageNotFound, "Page not found") \
    TEXT(path, "Path") \
    TEXT(paymentNotCompleted, "The payment is not complete") \
    TEXT(pay, "Pay") \
    TEXT(payByCash, "Pay by Cash") \
    TEXT(payByCreditCard, "Pay by Credit Card") \
    TEXT(payByTheMobileApp, "Pay by the Mobile App") \
    TEXT(paymentQrCode, "Payment QR code") \
    TEXT(paymentStatusNotChecked, "We could not check the payment") \
    TEXT(phoneNumber, "Phone Number") \
    TEXT(priceFree, "FREE") \
    TEXT(priceNotLoaded, "We could not get the price") \
    TEXT(processOutputCut, "The output was longer than 64 KiB; the rest was cut") \
    PARAM(processId, m11, "PID ") \
    TEXT(processTimedOut, "The process took too long and was stopped") \
    TEXT(recentOrders, "Recent Orders") \
    TEXT(refresh, "Refresh") \
    TEXT(required, "Required") \
    TEXT(save, "Save") \
    TEXT(scriptExecution, "Script Execution") \
    TEXT(scriptExecutionArguments, "Script Execution Arguments") \
    TEXT(scriptExecutionDescription, "This will launch the serial port with the selected mode from a script that is set outside the app") \
    TEXT(scriptExecutionExample, "Script Execution Arguments Example") \
    PARAM(scriptExecutionUsage, m0, "It will excute a script to start the machine, Example: ") \
    TEXT(selectHowYouWannaPay, "Select how you wanna pay") \
    TEXT(selectYourLaunchingMode, "Select your launching mode") \
    TEXT(selectedMachinePrice, "Selected Machine Price") \
    TEXT(send, "Send") \
    TEXT(sendingDataTo, "Sending Data To") \
    PARAM(serialTestSucceeded, m12, "Searial test success with ") \
    PARAM(sendingDataToPort, m5, "Sending Data To: ") \
    TEXT(serialHasNotBeenSetOnDatabase, "Serial has not been set on Database") \
    TEXT(serialList, "Serial List") \
    TEXT(serialPort, "Serial Port") \
    TEXT(serialPortMode, "Serial Port Mode") \
    TEXT(serialSavedSuccessfully, "Serial Saved Successfully") \
    TEXT(setOnDatabase, "Set on Database") \
    TEXT(setSerialOnDatabase, "Set Serial on Database") \
    TEXT(settings, "Settings") \
    TEXT(startMachine, "Start Machine") \
    TEXT(startMachineNow, "Start Machine Now") \
    TEXT(startNow, "Start now") \
    TEXT(startPaidOrderQuestion, "Start the machine of this paid order now? Make sure nothing runs on the machine and its door is closed.") \
    TEXT(startingModes, "Starting Modes") \
    TEXT(startingValue, "Starting Value") \
    PARAM(startingValueLine, m6, "Starting Value: ") \
    TEXT(test, "Test") \
    TEXT(testSendStartedNothing, "The test send started nothing: the port took no data or the script answered no") \
    TEXT(testMode, "Test Mode") \
    TEXT(testModeMessage, "This will launch the serial port with the selected mode") \
    TEXT(testSerialData, "Test Serial Data") \
    TEXT(textCopied, "Text Copied to Clipboard") \
    TEXT(thankYouForYourPurchaseMessage, "Thank you for your purchase, your order will start rolling in shortly, please make sure to close the machine door") \
    TEXT(thisDeviceIsConnectedToLivePayment, "This device is connected to live payment") \
    TEXT(thisDeviceIsConnectedToTestPayment, "This device is connected to test payment") \
    TEXT(thisSettingIsSetByAdminAndItIndicatesWetherThePaymentIsLiveOrTest, "This setting is set by admin and it indicates wether the payment is live or test") \
    PARAM(timeToStartYourOrder, m1, "Time to start your order ") \
    TEXT(toAccessThisPagePleaseEnterTheAccessCode, "To Access this page please enter the access code") \
    TEXT(tryAgain, "Try Again") \
    TEXT(unknownError, "ERROR") \
    TEXT(userNumber, "User Number") \
    TEXT(userNumberDescription, "This number is on your Rinvale app, it will be used to identify you in the order, just type it here, you can get it by installing the app and logging in") \
    TEXT(userNumberNotApplied, "We could not use this user number") \
    TEXT(version, "Version") \
    PARAM(versionLine, m7, "Version ") \
    TEXT(weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance, "We are sorry but we could not start the machine, please contact the administrator for assistance") \
    TEXT(yesIHaveClosedTheDoor, "Yes, I Have Closed The Door")

