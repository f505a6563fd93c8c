<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name></name>
    <message id="MachineServicePrice">
        <source>Machine Service Price</source>
        <translation>سعر خدمة الآلة</translation>
    </message>
    <message id="accessCode">
        <source>Access code</source>
        <translation>رمز الدخول</translation>
    </message>
    <message id="active">
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message id="activePort">
        <source>Active %1</source>
        <translation>نشط %1</translation>
    </message>
    <message id="activateDeviceAtTheBackend">
        <source>This device is not active: activate it at the backend with the id above</source>
        <translation>هذا الجهاز غير مفعّل: فعّله في الخادم الخلفي بالمعرّف أعلاه</translation>
    </message>
    <message id="add">
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message id="appName">
        <source>Quillomat</source>
        <translation>Quillomat</translation>
    </message>
    <message id="back">
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message id="baudRate">
        <source>Baud Rate</source>
        <translation>معدل الباود</translation>
    </message>
    <message id="beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor">
        <source>Before you continue to payment please make sure you closed the machine door</source>
        <translation>قبل المتابعة إلى الدفع، يرجى التأكد من إغلاق باب الآلة</translation>
    </message>
    <message id="browser">
        <source>Browser</source>
        <translation>استعراض</translation>
    </message>
    <message id="chooseStartingModeFirst">
        <source>Choose a machine and a starting mode first</source>
        <translation>اختر الآلة والبرنامج أولًا</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message id="clickToEdit">
        <source>Click to Edit</source>
        <translation>اضغط للتعديل</translation>
    </message>
    <message id="close">
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message id="closeNotification">
        <source>Close notification</source>
        <translation>إغلاق الإشعار</translation>
    </message>
    <message id="closeTheDoor">
        <source>Close The Door</source>
        <translation>أغلق الباب</translation>
    </message>
    <message id="command">
        <source>Command</source>
        <translation>الأمر</translation>
    </message>
    <message id="config">
        <source>Config</source>
        <translation>التهيئة</translation>
    </message>
    <message id="connectedDevices">
        <source>Connected Devices</source>
        <translation>الأجهزة المتصلة</translation>
    </message>
    <message id="contactInformation">
        <source>Contact Information</source>
        <translation>معلومات الاتصال</translation>
    </message>
    <message id="continueStr">
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message id="copy">
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message id="copyDeviceId">
        <source>Copy Device Id</source>
        <translation>نسخ معرّف الجهاز</translation>
    </message>
    <message id="copyLocal">
        <source>Copy Local</source>
        <translation>نسخ معرّف المحل</translation>
    </message>
    <message id="data">
        <source>Data</source>
        <translation>البيانات</translation>
    </message>
    <message id="deleteMode">
        <source>Delete mode</source>
        <translation>حذف البرنامج</translation>
    </message>
    <message id="device">
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message id="deviceId">
        <source>Device Id</source>
        <translation>معرّف الجهاز</translation>
    </message>
    <message id="deviceName">
        <source>Device Name</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message id="deviceNotRegistered">
        <source>Device Not Registered</source>
        <translation>الجهاز غير مسجّل</translation>
    </message>
    <message id="deviceSettings">
        <source>Device Settings</source>
        <translation>إعدادات الجهاز</translation>
    </message>
    <message id="deviceStatus">
        <source>Device Status</source>
        <translation>حالة الجهاز</translation>
    </message>
    <message id="done">
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message id="email">
        <source>Email</source>
        <translation>البريد الإلكتروني</translation>
    </message>
    <message id="enter">
        <source>Enter</source>
        <translation>دخول</translation>
    </message>
    <message id="error">
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message id="errorWith">
        <source>Error: %1</source>
        <translation>خطأ: %1</translation>
    </message>
    <message id="finishTheSetup">
        <source>Finish The Setup</source>
        <translation>أكمل الإعداد</translation>
    </message>
    <message id="fullName">
        <source>Full Name</source>
        <translation>الاسم الكامل</translation>
    </message>
    <message id="goToHomePage">
        <source>Go to Home Page</source>
        <translation>العودة إلى الصفحة الرئيسية</translation>
    </message>
    <message id="inAppExcution">
        <source>In App Execution</source>
        <translation>التشغيل من داخل التطبيق</translation>
    </message>
    <message id="inAppExcutionDescription">
        <source>This will launch the serial port with the selected mode from within the app</source>
        <translation>يرسل البرنامج المحدد عبر المنفذ التسلسلي من داخل التطبيق</translation>
    </message>
    <message id="inAppExcutionUsage">
        <source>No need to be set up</source>
        <translation>لا يحتاج إلى إعداد</translation>
    </message>
    <message id="inactive">
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
    <message id="invalidNumber">
        <source>Invalid number: %1</source>
        <translation>رقم غير صالح: %1</translation>
    </message>
    <message id="keyboardDelete">
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message id="keyboardHide">
        <source>Hide keyboard</source>
        <translation>إخفاء لوحة المفاتيح</translation>
    </message>
    <message id="keyboardLanguage">
        <source>Keyboard language</source>
        <translation>لغة لوحة المفاتيح</translation>
    </message>
    <message id="keyboardLetters">
        <source>Letters</source>
        <translation>الحروف</translation>
    </message>
    <message id="keyboardShift">
        <source>Shift</source>
        <translation>الأحرف الكبيرة</translation>
    </message>
    <message id="keyboardSpace">
        <source>Space</source>
        <translation>مسافة</translation>
    </message>
    <message id="keyboardSymbols">
        <source>Symbols</source>
        <translation>الرموز</translation>
    </message>
    <message id="language">
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message id="laucnhMachinesWith">
        <source>Laucnh Machines With</source>
        <translation>تشغيل الآلات بواسطة</translation>
    </message>
    <message id="launchProcesss">
        <source>Launch Process</source>
        <translation>تشغيل عملية</translation>
    </message>
    <message id="launchSettingNotStored">
        <source>The launch setting could not be stored: it applies until the console restarts</source>
        <translation>تعذّر حفظ إعداد التشغيل: سيبقى مطبّقًا حتى إعادة تشغيل الجهاز</translation>
    </message>
    <message id="launchingMethodDescription">
        <source>This will launch the serial port with the selected mode, by using one of the methods</source>
        <translation>يرسل البرنامج المحدد عبر المنفذ التسلسلي بإحدى هذه الطرق</translation>
    </message>
    <message id="loading">
        <source>Loading</source>
        <translation>جارٍ التحميل</translation>
    </message>
    <message id="local">
        <source>Local</source>
        <translation>المحل</translation>
    </message>
    <message id="localAvailableMachines">
        <source>Local Available Machines</source>
        <translation>الآلات المتاحة</translation>
    </message>
    <message id="localNotSetYet">
        <source>Local not set yet</source>
        <translation>لم يُحدَّد المحل بعد</translation>
    </message>
    <message id="machine">
        <source>Machine</source>
        <translation>الآلة</translation>
    </message>
    <message id="machineLine">
        <source>Machine: %1</source>
        <translation>الآلة: %1</translation>
    </message>
    <message id="machineDidNotStart">
        <source>The machine did not start</source>
        <translation>لم تبدأ الآلة بالعمل</translation>
    </message>
    <message id="machineDoorIsClosedStartNow">
        <source>Machine door is closed, start now</source>
        <translation>الباب مغلق، شغّل الآلة الآن</translation>
    </message>
    <message id="machineStartedWith">
        <source>started passed with: %1</source>
        <translation>بدأ تشغيل الآلة، النتيجة: %1</translation>
    </message>
    <message id="machineWillStartAutomaticallyAfter">
        <source>Machine will start automatically after [[time]]</source>
        <translation>ستبدأ الآلة تلقائيًا بعد [[time]]</translation>
    </message>
    <message id="makeOrder">
        <source>make an order</source>
        <translation>إنشاء طلب</translation>
    </message>
    <message id="mode">
        <source>Mode</source>
        <translation>البرنامج</translation>
    </message>
    <message id="name">
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message id="noRecentOrders">
        <source>No paid orders in the last 7 days</source>
        <translation>لا توجد طلبات مدفوعة في آخر 7 أيام</translation>
    </message>
    <message id="openYourCameraOrRinvaleAppAndScanTheQRCode">
        <source>Open your camera or Rinvale app and scan the QR Code</source>
        <translation>افتح الكاميرا أو تطبيق Rinvale وامسح رمز QR</translation>
    </message>
    <message id="optional">
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message id="orderCreationFailed">
        <source>We could not create your order</source>
        <translation>تعذّر علينا إنشاء طلبك</translation>
    </message>
    <message id="orderMachineMayBeRunning">
        <source>We cannot tell whether the machine started. Please check it and contact the administrator before paying again.</source>
        <translation>لا نعرف إن كانت الآلة قد بدأت. يرجى التحقق منها والاتصال بالمسؤول قبل الدفع مرة أخرى.</translation>
    </message>
    <message id="orderNotCreated">
        <source>We could not create your order. Please try again.</source>
        <translation>تعذّر إنشاء طلبك. يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="orderNumber">
        <source>Order Number</source>
        <translation>رقم الطلب</translation>
    </message>
    <message id="orderNumberLine">
        <source>Order Number: %1</source>
        <translation>رقم الطلب: %1</translation>
    </message>
    <message id="orderOutcome">
        <source>Outcome</source>
        <translation>النتيجة</translation>
    </message>
    <message id="orderOutcomeMayBeRunning">
        <source>Unknown: the machine may be running</source>
        <translation>غير معروف: قد تكون الآلة تعمل</translation>
    </message>
    <message id="orderOutcomeNotStarted">
        <source>Not started</source>
        <translation>لم يبدأ التشغيل</translation>
    </message>
    <message id="orderOutcomeStartFailed">
        <source>Start failed</source>
        <translation>فشل التشغيل</translation>
    </message>
    <message id="orderOutcomeStarted">
        <source>Started</source>
        <translation>بدأ التشغيل</translation>
    </message>
    <message id="orderOutcomeStarting">
        <source>Starting</source>
        <translation>جارٍ التشغيل</translation>
    </message>
    <message id="orderPaidAt">
        <source>Paid at</source>
        <translation>وقت الدفع</translation>
    </message>
    <message id="orderPaidBeforeRestart">
        <source>This order was paid. Is it yours? Close the machine door and start it.</source>
        <translation>هذا الطلب مدفوع. هل هو طلبك؟ أغلق باب الآلة وشغّلها.</translation>
    </message>
    <message id="otherPaidOrders">
        <source>Other paid orders</source>
        <translation>طلبات مدفوعة أخرى</translation>
    </message>
    <message id="pageNotFound">
        <source>Page not found</source>
        <translation>الصفحة غير موجودة</translation>
    </message>
    <message id="path">
        <source>Path</source>
        <translation>المسار</translation>
    </message>
    <message id="paymentNotCompleted">
        <source>The payment is not complete</source>
        <translation>لم يكتمل الدفع</translation>
    </message>
    <message id="pay">
        <source>Pay</source>
        <translation>ادفع</translation>
    </message>
    <message id="payByCash">
        <source>Pay by Cash</source>
        <translation>الدفع نقدًا</translation>
    </message>
    <message id="payByCreditCard">
        <source>Pay by Credit Card</source>
        <translation>الدفع ببطاقة الائتمان</translation>
    </message>
    <message id="payByTheMobileApp">
        <source>Pay by the Mobile App</source>
        <translation>الدفع عبر تطبيق الهاتف</translation>
    </message>
    <message id="paymentQrCode">
        <source>Payment QR code</source>
        <translation>رمز QR للدفع</translation>
    </message>
    <message id="paymentStatusNotChecked">
        <source>We could not check the payment</source>
        <translation>تعذّر علينا التحقق من الدفع</translation>
    </message>
    <message id="phoneNumber">
        <source>Phone Number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message id="priceFree">
        <source>FREE</source>
        <translation>مجانًا</translation>
    </message>
    <message id="priceNotLoaded">
        <source>We could not get the price</source>
        <translation>تعذّر علينا الحصول على السعر</translation>
    </message>
    <message id="processOutputCut">
        <source>The output was longer than 64 KiB; the rest was cut</source>
        <translation>تجاوزت المخرجات 64 كيلوبايت؛ واقتُطع الباقي</translation>
    </message>
    <message id="processId">
        <source>PID %1</source>
        <translation>معرّف العملية %1</translation>
    </message>
    <message id="processTimedOut">
        <source>The process took too long and was stopped</source>
        <translation>استغرقت العملية وقتًا طويلًا فأُوقفت</translation>
    </message>
    <message id="recentOrders">
        <source>Recent Orders</source>
        <translation>الطلبات الأخيرة</translation>
    </message>
    <message id="refresh">
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message id="required">
        <source>Required</source>
        <translation>مطلوب</translation>
    </message>
    <message id="save">
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message id="scriptExecution">
        <source>Script Execution</source>
        <translation>التشغيل عبر سكربت</translation>
    </message>
    <message id="scriptExecutionArguments">
        <source>Script Execution Arguments</source>
        <translation>وسائط السكربت</translation>
    </message>
    <message id="scriptExecutionDescription">
        <source>This will launch the serial port with the selected mode from a script that is set outside the app</source>
        <translation>يرسل البرنامج المحدد عبر المنفذ التسلسلي بواسطة سكربت مُعَدّ خارج التطبيق</translation>
    </message>
    <message id="scriptExecutionExample">
        <source>Script Execution Arguments Example</source>
        <translation>مثال على وسائط السكربت</translation>
    </message>
    <message id="scriptExecutionUsage">
        <source>It will excute a script to start the machine, Example: %1</source>
        <translation>سيُنفَّذ سكربت لتشغيل الآلة. مثال: %1</translation>
    </message>
    <message id="selectHowYouWannaPay">
        <source>Select how you wanna pay</source>
        <translation>اختر طريقة الدفع</translation>
    </message>
    <message id="selectYourLaunchingMode">
        <source>Select your launching mode</source>
        <translation>اختر البرنامج</translation>
    </message>
    <message id="selectedMachinePrice">
        <source>Selected Machine Price</source>
        <translation>سعر الآلة المختارة</translation>
    </message>
    <message id="send">
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message id="sendingDataTo">
        <source>Sending Data To</source>
        <translation>إرسال البيانات إلى</translation>
    </message>
    <message id="sendingDataToPort">
        <source>Sending Data To: %1</source>
        <translation>إرسال البيانات إلى %1</translation>
    </message>
    <message id="serialTestSucceeded">
        <source>Searial test success with %1</source>
        <translation>نجح اختبار المنفذ التسلسلي، النتيجة: %1</translation>
    </message>
    <message id="serialHasNotBeenSetOnDatabase">
        <source>Serial has not been set on Database</source>
        <translation>لم تُسجَّل هذه الآلة في قاعدة البيانات</translation>
    </message>
    <message id="serialList">
        <source>Serial List</source>
        <translation>قائمة الآلات</translation>
    </message>
    <message id="serialPort">
        <source>Serial Port</source>
        <translation>المنفذ التسلسلي</translation>
    </message>
    <message id="serialPortMode">
        <source>Serial Port Mode</source>
        <translation>وضع المنفذ التسلسلي</translation>
    </message>
    <message id="serialSavedSuccessfully">
        <source>Serial Saved Successfully</source>
        <translation>تم حفظ الآلة بنجاح</translation>
    </message>
    <message id="setOnDatabase">
        <source>Set on Database</source>
        <translation>تسجيل في قاعدة البيانات</translation>
    </message>
    <message id="setSerialOnDatabase">
        <source>Set Serial on Database</source>
        <translation>تسجيل الآلة في قاعدة البيانات</translation>
    </message>
    <message id="settings">
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message id="startMachine">
        <source>Start Machine</source>
        <translation>تشغيل الآلة</translation>
    </message>
    <message id="startMachineNow">
        <source>Start Machine Now</source>
        <translation>شغّل الآلة الآن</translation>
    </message>
    <message id="startNow">
        <source>Start now</source>
        <translation>شغّل الآن</translation>
    </message>
    <message id="startPaidOrderQuestion">
        <source>Start the machine of this paid order now? Make sure nothing runs on the machine and its door is closed.</source>
        <translation>هل تريد تشغيل الآلة الخاصة بهذا الطلب المدفوع الآن؟ تأكد من أن الآلة لا تعمل وأن بابها مغلق.</translation>
    </message>
    <message id="startingModes">
        <source>Starting Modes</source>
        <translation>برامج التشغيل</translation>
    </message>
    <message id="startingValue">
        <source>Starting Value</source>
        <translation>قيمة التشغيل</translation>
    </message>
    <message id="startingValueLine">
        <source>Starting Value: %1</source>
        <translation>قيمة التشغيل: %1</translation>
    </message>
    <message id="test">
        <source>Test</source>
        <translation>اختبار</translation>
    </message>
    <message id="testSendStartedNothing">
        <source>The test send started nothing: the port took no data or the script answered no</source>
        <translation>لم يُشغِّل الإرسال التجريبي شيئًا: لم يستقبل المنفذ البيانات أو أجاب السكربت بالرفض</translation>
    </message>
    <message id="testMode">
        <source>Test Mode</source>
        <translation>وضع الاختبار</translation>
    </message>
    <message id="testModeMessage">
        <source>This will launch the serial port with the selected mode</source>
        <translation>يرسل البرنامج المحدد عبر المنفذ التسلسلي</translation>
    </message>
    <message id="testSerialData">
        <source>Test Serial Data</source>
        <translation>اختبار المنفذ التسلسلي</translation>
    </message>
    <message id="textCopied">
        <source>Text Copied to Clipboard</source>
        <translation>تم نسخ النص إلى الحافظة</translation>
    </message>
    <message id="thankYouForYourPurchaseMessage">
        <source>Thank you for your purchase, your order will start rolling in shortly, please make sure to close the machine door</source>
        <translation>شكرًا لشرائك! ستبدأ الآلة بالعمل قريبًا، يرجى التأكد من إغلاق بابها</translation>
    </message>
    <message id="thisDeviceIsConnectedToLivePayment">
        <source>This device is connected to live payment</source>
        <translation>هذا الجهاز متصل بالدفع الفعلي</translation>
    </message>
    <message id="thisDeviceIsConnectedToTestPayment">
        <source>This device is connected to test payment</source>
        <translation>هذا الجهاز متصل بالدفع التجريبي</translation>
    </message>
    <message id="thisSettingIsSetByAdminAndItIndicatesWetherThePaymentIsLiveOrTest">
        <source>This setting is set by admin and it indicates wether the payment is live or test</source>
        <translation>يضبط المسؤول هذا الإعداد، وهو يبيّن ما إذا كان الدفع فعليًا أم تجريبيًا</translation>
    </message>
    <message id="timeToStartYourOrder">
        <source>Time to start your order %1</source>
        <translation>ستبدأ الآلة خلال %1</translation>
    </message>
    <message id="toAccessThisPagePleaseEnterTheAccessCode">
        <source>To Access this page please enter the access code</source>
        <translation>للدخول إلى هذه الصفحة، يرجى إدخال رمز الدخول</translation>
    </message>
    <message id="tryAgain">
        <source>Try Again</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message id="unknownError">
        <source>ERROR</source>
        <translation>خطأ</translation>
    </message>
    <message id="userNumber">
        <source>User Number</source>
        <translation>رقم المستخدم</translation>
    </message>
    <message id="userNumberDescription">
        <source>This number is on your Rinvale app, it will be used to identify you in the order, just type it here, you can get it by installing the app and logging in</source>
        <translation>هذا الرقم موجود في تطبيق Rinvale ويُستخدم لتعريفك في الطلب. اكتبه هنا، ويمكنك الحصول عليه بتثبيت التطبيق وتسجيل الدخول</translation>
    </message>
    <message id="userNumberNotApplied">
        <source>We could not use this user number</source>
        <translation>تعذّر علينا استخدام رقم المستخدم هذا</translation>
    </message>
    <message id="version">
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message id="versionLine">
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message id="weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance">
        <source>We are sorry but we could not start the machine, please contact the administrator for assistance</source>
        <translation>نعتذر، تعذّر تشغيل الآلة. يرجى التواصل مع المسؤول للمساعدة</translation>
    </message>
    <message id="yesIHaveClosedTheDoor">
        <source>Yes, I Have Closed The Door</source>
        <translation>نعم، أغلقت الباب</translation>
    </message>
</context>
</TS>
